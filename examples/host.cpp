// The same host in C++, built with CMake: find_package(Veldrin) and link
// Veldrin::veldrin.
#include <veldrin/cwrun.h>
#include <veldrin/veldrin.h>

#include <cstdio>
#include <string_view>

// Runs both dialogs from a loaded library, with the driver (a script from the first argument,
// otherwise the screen) set before any call and CALENDAR's result passed on as CALENDAR1's
// argument.
int main(int argc, char** argv) {
  char error[256];
  CwrunModule* library = cwrun_load_module(nullptr, error, sizeof error);
  if (library == nullptr) {
    std::fprintf(stderr, "host: %s\n", error);
    return 2;
  }
  int driven = argc > 1 ? cwrun_use_script(argv[1], error, sizeof error) : cwrun_use_screen(error, sizeof error);
  if (driven != 0) {
    std::fprintf(stderr, "host: %s\n", error);
    return 2;
  }
  auto calendar = reinterpret_cast<VeldrinCalendarFunction>(cwrun_get_proc_ordinal(library, VELDRIN_ORDINAL_CALENDAR));
  auto calendar1 = reinterpret_cast<VeldrinCalendar1Function>(cwrun_get_proc_ordinal(library, VELDRIN_ORDINAL_CALENDAR1));
  auto* response = static_cast<int32_t*>(cwrun_get_proc_ordinal(library, VELDRIN_ORDINAL_GLOBAL_RESPONSE));

  constexpr std::string_view title = "Deadline";
  // Character n stands for day n, so this one plus marks the 1st and leaves the other days plain.
  constexpr std::string_view marks = "+";
  int32_t chosen = calendar(0, title.data(), title.size(), marks.data(), marks.size());
  const char* text = cwrun_handed_over_text();
  std::printf("CALENDAR: %d (%s)\n", chosen, text != nullptr ? text : "nothing chosen");
  // Without a second argument, the driver chosen above stays in place for CALENDAR1.
  if (argc > 2 && cwrun_use_script(argv[2], error, sizeof error) != 0) {
    cwrun_free_module(library);
    return 2;
  }
  std::printf("CALENDAR1: %d\n", calendar1(chosen));
  *response = chosen;
  // The pointer leads into the library's own data segment, so its last use comes before the module
  // is freed.
  std::printf("response=%d\n", *response);
  cwrun_free_module(library);
  return 0;
}
