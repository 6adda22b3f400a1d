#pragma once
// Runs the built veldrin command as a shell would, capturing everything.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace veldrin_host_test {

struct CommandRun {
  int status = -1;  // the exit status, or -1 when the command did not exit normally
  std::string out;
  std::string err;
};

// Each setting replaces the variable, or removes it when nullopt. Every run
// starts with no display, today fixed at 2026-12-22 and no initialisation file.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The environment a command of the tests gets ("NAME=value" entries), and
// the null-ended pointers that posix_spawn takes for it or for argv.
std::vector<std::string> EnvironmentEntries(const Environment& settings);
std::vector<char*> Pointers(std::vector<std::string>& texts);

// A command still running after kCommandTimeoutSeconds is killed (status -1),
// so that a dialog waiting for input cannot hang the tests.
constexpr int kCommandTimeoutSeconds = 60;

CommandRun RunCommand(const std::vector<std::string>& arguments, const std::string& input = {},
                      const Environment& environment = {});
// The command run by /bin/sh with `redirections` after it, e.g. "> /dev/full" or "<&-";
// what they leave of its standard output and error is captured.
CommandRun RunCommandRedirected(const std::vector<std::string>& arguments, const std::string& redirections,
                                const Environment& environment = {});
// The same for another program, argv[0] being its path.
CommandRun RunProgram(const std::vector<std::string>& argv, const std::string& input = {},
                      const Environment& environment = {});

// Another program, running beside the test until StopProgram; its output is discarded.
// Gives -1 when it cannot be started.
int StartProgram(const std::vector<std::string>& argv, const Environment& environment = {});
void StopProgram(int pid);

// Starts Xvfb on a display number that it picks itself, so that parallel tests
// never share one; gives its pid and sets `display` (":N"), or -1.
// `arguments` go before Xvfb's own: a display ":N" there asks for that one (-1 when it is taken).
int StartXServer(const std::string& xvfb, std::string& display, const std::vector<std::string>& arguments = {});

// The program's path when it is on $PATH, else empty.
std::string FindProgram(const std::string& name);

std::vector<std::string> Lines(const std::string& text);

// Status, standard output and standard error, for a failure message.
std::string Describe(const CommandRun& run);

}  // namespace veldrin_host_test
