#pragma once
// What the benchmarks and the soak share: the real library loaded once through
// the loader stand-in, scripts, and drivers that run code inside a live dialog.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "include/veldrin/veldrin.h"
#include "runtime/windows/driver.h"
#include "runtime/drivers/script/script.h"
#include "runtime/windows/window_model.h"

namespace veldrin_bench {

struct Library {
  VeldrinCalendarFunction calendar = nullptr;
  VeldrinCalendar1Function calendar1 = nullptr;
};

// Fixes today and the INI file so that every run sees the same dialogs, then
// loads libveldrin.so; exits with a message when anything fails.
const Library& LoadLibraryOnce();

cwrun::Script ParseOrExit(std::string_view source);

// Ten events each, ending in a confirmed choice.
inline constexpr std::string_view kCalendarScript =
    "key Right;key Right;key Down;key PageDown;key PageUp;key Left;key Up;click 60;key Right;key Enter";
inline constexpr std::string_view kCalendar1Script =
    "spin 5 up;spin 7 up;spin 7 down;click 60;spin 5 down;spin 7 up;click 70;type 5 2030;spin 7 down;click 95";

inline constexpr char kTitle[] = "Pick a day";
inline constexpr char kMarks[] = "  +             +";
int32_t CallCalendar(const Library& library, int32_t startDate = 0);

// A driver that hands every wait to a function of the benchmark, which acts on
// the live window and says how the loop goes on.
class InsideDialog {
 public:
  explicit InsideDialog(std::function<cwrun::WaitResult(cwrun::Window&)> onWait);
  cwrun::Driver* AsDriver() { return &driver_; }

 private:
  static cwrun::WaitResult Wait(void* self, cwrun::Window& window);
  std::function<cwrun::WaitResult(cwrun::Window&)> onWait_;
  cwrun::Driver driver_;
};

// Storage for every variable a stored window binds, in its order, blank.
struct BoundStorage {
  std::vector<std::unique_ptr<char[]>> cells;
  std::vector<cwrun::BoundVariable> variables;
};
BoundStorage BindAllOf(std::string_view moduleKey, std::string_view windowKey);

}  // namespace veldrin_bench
