/*
 * Keeps one process-wide driver pointer, null until SetDriver is called.
 */
#include "runtime/driver.h"

namespace cwrun {
namespace {
Driver* current = nullptr;
}  // namespace

void SetDriver(Driver* driver) { current = driver; }
Driver* CurrentDriver() { return current; }

}  // namespace cwrun
