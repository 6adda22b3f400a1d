#include "runtime/windows/driver.h"

#include <optional>

namespace cwrun {
namespace {

std::optional<Driver*> chosen;  // unset: the default driver

}  // namespace

void SetDriver(Driver* driver) { chosen = driver; }
void UseDefaultDriver() { chosen.reset(); }
Driver* CurrentDriver() { return chosen ? *chosen : DefaultDriver(); }

}  // namespace cwrun
