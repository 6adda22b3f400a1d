// Whole dialog calls driven by fuzzed scripts: the parsed steps go through the
// real input handling, both procedures and the renderer. Snapshot steps are
// dropped so that nothing is written to disk.
#include <fontconfig/fontconfig.h>
#include <sanitizer/lsan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "include/veldrin/veldrin.h"
#include "runtime/windows/driver.h"
#include "runtime/loader/loader.h"
#include "runtime/drivers/script/script.h"

namespace {

VeldrinCalendarFunction gCalendar = nullptr;
VeldrinCalendar1Function gCalendar1 = nullptr;

bool IsWithinYears(int32_t date) { return date == 0 || (date >= 1 && date <= 3652059); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Fontconfig loses a few bytes of its own while it parses its configuration
  // (once per process); started here, they are not counted against any input.
  __lsan_disable();
  FcInit();
  __lsan_enable();
  setenv("VELDRIN_TODAY", "2026-12-22", 1);
  setenv("VELDRIN_INI", "/nonexistent/veldrin-fuzz.ini", 1);
  auto module = cwrun::LoadModule(VELDRIN_LIBRARY_PATH);
  if (!module) {
    std::fprintf(stderr, "fuzz_dialogs: %s\n", module.Reason().c_str());
    std::abort();
  }
  gCalendar = reinterpret_cast<VeldrinCalendarFunction>(cwrun::GetProcAddress(*module.Value(), VELDRIN_ORDINAL_CALENDAR));
  gCalendar1 = reinterpret_cast<VeldrinCalendar1Function>(cwrun::GetProcAddress(*module.Value(), VELDRIN_ORDINAL_CALENDAR1));
  if (!gCalendar || !gCalendar1) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the procedure and the starting date's neighbourhood.
  const uint8_t choice = data[0];
  const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
  auto parsed = cwrun::ParseScript(source);
  if (!parsed) return 0;
  cwrun::Script script = std::move(parsed.Value());
  std::erase_if(script.steps, [](const cwrun::ScriptStep& step) { return step.kind == cwrun::StepKind::Snapshot; });

  static constexpr int32_t kStarts[] = {0, 1, 31, 739607, 3652059, 3652000, 739600, -5};
  const int32_t start = kStarts[(choice >> 1) % std::size(kStarts)];

  std::ostringstream out;
  cwrun::ScriptDriver driver(std::move(script), out);
  cwrun::SetDriver(driver.AsDriver());
  int32_t result;
  if (choice & 1) {
    result = gCalendar1(start);
  } else {
    static const char kTitle[] = "Fuzz";
    static const char kMarks[] = "+ + + + + + + + + + + + + + + +";
    result = gCalendar(start, kTitle, sizeof kTitle - 1, kMarks, sizeof kMarks - 1);
  }
  cwrun::SetDriver(nullptr);
  // Only CALENDAR1's Close gives an out-of-range start back, unchanged.
  if (!IsWithinYears(result) && result != start) {
    std::fprintf(stderr, "fuzz_dialogs: a call returned %d\n", result);
    std::abort();
  }
  return 0;
}
