// veldrin: opens one of the library's date-picker dialogs from a shell.
#include <malloc.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <string>
#include <vector>

#include "host/run.h"
#include "host/standard_streams.h"
#include "host/startup_environment.h"

int main(int argc, char** argv) {
  // The few short threads of a start share the one heap: an arena of its own
  // for each costs memory and system calls that the first frame waits for.
  mallopt(M_ARENA_MAX, 1);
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
