// veldrin: opens one of the library's date-picker dialogs from a shell.
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <string>
#include <vector>

#include "host/run.h"
#include "host/standard_streams.h"
#include "host/startup_environment.h"

int main(int argc, char** argv) {
  // Output into a closed pipe is a write error that is reported, not a silent end.
  std::signal(SIGPIPE, SIG_IGN);
  veldrin_host::HoldClosedStandardDescriptors();
  veldrin_host::SetStartupEnvironment();
  // --format's %A and %B, and calendar1's fallback date order, follow LC_TIME.
  std::setlocale(LC_TIME, "");
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  veldrin_host::StandardStreams streams;
  return veldrin_host::RunVeldrin(arguments, streams);
}
