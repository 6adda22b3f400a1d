// The table libcwwayland hands the runtime.
#include "runtime/drivers/screen/window_system.h"
#include "runtime/drivers/wayland/wayland_driver.h"

namespace {

cwrun::Driver* Open(std::string* reason) { return cwrun::OpenWaylandDriver(reason); }

constexpr cwrun::WindowSystemModule kModule{cwrun::kWindowSystemVersion, "wayland", Open,
                                            cwrun::WaylandDisplayScale};

}  // namespace

// The unmangled name and default visibility let a loader look this up by name. The table is
// static, so the pointer holds while the library stays loaded.
extern "C" __attribute__((visibility("default"))) const cwrun::WindowSystemModule* cwrun_window_system() {
  return &kModule;
}
