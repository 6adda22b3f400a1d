// veldrin: opens one of the library's date-picker dialogs from a shell.
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "host/run.h"
#include "host/startup_environment.h"

int main(int argc, char** argv) {
  veldrin_host::SetStartupEnvironment();
  // --format's %A and %B, and calendar1's fallback date order, follow LC_TIME.
  std::setlocale(LC_TIME, "");
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return veldrin_host::RunVeldrin(arguments, {std::cin, std::cout, std::cerr});
}
