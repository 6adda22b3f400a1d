// The event-script parser. An accepted script numbers its steps by the line
// they came from, in order.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/drivers/script/script.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_script: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  auto script = cwrun::ParseScript(source);
  if (!script) {
    Check(!script.Reason().empty(), "a script is refused without a reason");
    return 0;
  }
  int previous = 0;
  for (const auto& step : script.Value().steps) {
    Check(step.line >= 1 && step.line >= previous, "steps are not numbered by their lines in order");
    previous = step.line;
  }
  return 0;
}
