/*
 * Holds one optional title for the whole process behind a mutex; readers get a copy.
 */
#include "runtime/drivers/screen/window_system_title.h"

#include <mutex>

namespace cwrun {
namespace {

struct Setting {
  std::mutex lock;
  std::optional<std::string> utf8;
};

Setting& TheSetting() {
  // Never deleted, so the mutex outlives static objects destroyed at exit.
  static auto* setting = new Setting;
  return *setting;
}

}  // namespace

void SetWindowSystemTitle(std::optional<std::string> utf8) {
  std::lock_guard guard(TheSetting().lock);
  TheSetting().utf8 = std::move(utf8);
}

std::optional<std::string> WindowSystemTitle() {
  std::lock_guard guard(TheSetting().lock);
  return TheSetting().utf8;
}

}  // namespace cwrun
