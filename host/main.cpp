// veldrin: opens one of the library's date-picker dialogs from a shell.
#include <unistd.h>

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "host/run.h"
#include "host/standard_streams.h"
#include "host/startup_environment.h"

int main(int argc, char** argv) {
  veldrin_host::HoldClosedStandardDescriptors();
  veldrin_host::SetStartupEnvironment();
  // --format's %A and %B, and calendar1's fallback date order, follow LC_TIME.
  std::setlocale(LC_TIME, "");
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  veldrin_host::DescriptorInput input(STDIN_FILENO);
  veldrin_host::DescriptorOutput output(STDOUT_FILENO);
  std::istream in(&input);
  std::ostream out(&output);
  return veldrin_host::RunVeldrin(arguments, {in, out, std::cerr});
}
