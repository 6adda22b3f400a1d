// The table libcwx11 hands the runtime.
#include "runtime/drivers/screen/window_system.h"
#include "runtime/drivers/x11/x11_driver.h"

namespace {

cwrun::Driver* Open(std::string* reason) { return cwrun::OpenX11Driver(reason); }

constexpr cwrun::WindowSystemModule kModule{cwrun::kWindowSystemVersion, "x11", Open, cwrun::X11DisplayScale};

}  // namespace

// C linkage gives the symbol the plain name a runtime lookup needs, and default visibility exports
// it even from a library built with hidden symbols.
extern "C" __attribute__((visibility("default"))) const cwrun::WindowSystemModule* cwrun_window_system() {
  return &kModule;
}
