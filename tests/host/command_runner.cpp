/*
 * Starts child processes with posix_spawn under a controlled environment and collects what they
 * print and how they end. The calls that run to completion meet in RunProgram, which feeds the
 * input and drains both outputs in one poll loop, then reaps the child. StartProgram and
 * StartXServer instead leave the child running and return its pid, which the caller must hand to
 * StopProgram to end and reap it. The environment is built afresh for each spawn; the one lasting
 * effect on the test process is that SIGPIPE stays ignored after the first RunProgram.
 */
#include "command_runner.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <cstring>
#include <map>
#include <stdexcept>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace veldrin_host_test {
namespace {

// Layers three sources, the later winning: the inherited environment, the defaults below, then the
// caller's settings. With DISPLAY=:0 inherited, the defaults remove it and a setting of ":50" puts
// it back as ":50"; a nullopt setting for VELDRIN_TODAY takes away the fixed date.
std::map<std::string, std::string> ChildEnvironment(const Environment& settings) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const size_t equals = text.find('=');
    // The split is at the first '=', so "A=b=c" gives A the value "b=c". An entry without '=' is
    // dropped.
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  const Environment defaults{{"DISPLAY", std::nullopt},
                             {"WAYLAND_DISPLAY", std::nullopt},
                             {"VELDRIN_LIBRARY", std::nullopt},
                             {"VELDRIN_TODAY", "2026-12-22"},
                             {"VELDRIN_INI", "/nonexistent/veldrin-test.ini"}};
  for (const Environment* list : {&defaults, &settings}) {
    for (const auto& [name, value] : *list) {
      if (value) {
        variables[name] = *value;
      } else {
        variables.erase(name);
      }
    }
  }
  return variables;
}

// There is no destructor: the function that makes a Pipe closes both ends itself. The descriptors
// are not close-on-exec, so a spawned child inherits them unless its file actions close them.
struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    read = ends[0];
    write = ends[1];
  }
};

// Setting the descriptor to -1 makes a second call harmless and lets the poll loop read a negative
// value as an end that is finished.
void CloseQuietly(int& descriptor) {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}

}  // namespace

std::vector<std::string> EnvironmentEntries(const Environment& settings) {
  std::vector<std::string> entries;
  for (const auto& [name, value] : ChildEnvironment(settings)) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers lead into the strings of `texts`, so that vector must outlive the spawn and must
// not be changed in between. The closing nullptr is how the spawned program finds the end of the
// list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

CommandRun RunCommand(const std::vector<std::string>& arguments, const std::string& input,
                      const Environment& environment) {
  std::vector<std::string> argv{VELDRIN_COMMAND_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProgram(argv, input, environment);
}

CommandRun RunCommandRedirected(const std::vector<std::string>& arguments, const std::string& redirections,
                                const Environment& environment) {
  // After -c and the script, sh takes the command's path as $0 and the rest as "$@", so the
  // arguments arrive unsplit and unexpanded, while `redirections` is read as shell text. exec puts
  // the command in the shell's place, so the status and any signal are the command's own.
  std::vector<std::string> argv{"/bin/sh", "-c", "exec \"$0\" \"$@\" " + redirections, VELDRIN_COMMAND_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProgram(argv, {}, environment);
}

CommandRun RunProgram(const std::vector<std::string>& program, const std::string& input,
                      const Environment& environment) {
  std::vector<std::string> argv = program;
  std::vector<char*> argvPointers = Pointers(argv);

  std::vector<std::string> envp = EnvironmentEntries(environment);
  std::vector<char*> envpPointers = Pointers(envp);

  // A command that exits without reading its input must not kill the test with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  Pipe in, out, err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the child in the order they are added: the pipe ends must be copied onto
  // 0, 1 and 2 before the originals are closed.
  posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
  // If the child kept its copy of in.write, its own input would never reach end of file. The
  // closing relies on the pipes having descriptors above 2, as they do while the test's standard
  // streams are open.
  for (int descriptor : {in.read, in.write, out.read, out.write, err.read, err.write}) {
    posix_spawn_file_actions_addclose(&actions, descriptor);
  }
  pid_t child = -1;
  const int spawned =
      posix_spawn(&child, argv[0].c_str(), &actions, nullptr, argvPointers.data(), envpPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up the child's ends as well, or its reads would never see end of file
  // once the child is done.
  CloseQuietly(in.read);
  CloseQuietly(out.write);
  CloseQuietly(err.write);
  // posix_spawn returns the error number itself, which is why strerror gets `spawned` and not
  // errno.
  if (spawned != 0) {
    CloseQuietly(in.write);
    CloseQuietly(out.read);
    CloseQuietly(err.read);
    throw std::runtime_error("cannot run " + argv[0] + ": " + std::strerror(spawned));
  }

  // Feed standard input and drain both outputs together, so that no pipe fills up.
  CommandRun run;
  size_t written = 0;
  // With nothing to feed, the child sees end of file at once.
  if (input.empty()) CloseQuietly(in.write);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kCommandTimeoutSeconds);
  bool killed = false;
  // The loop ends when both outputs reach end of file, not when the child exits, so a descendant
  // that still holds one of them keeps it going up to the deadline.
  while (out.read >= 0 || err.read >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(child, SIGKILL);
      killed = true;
      break;
    }
    // Built anew in each round, so an end that has been closed is no longer polled.
    std::vector<pollfd> watched;
    if (in.write >= 0) watched.push_back({in.write, POLLOUT, 0});
    if (out.read >= 0) watched.push_back({out.read, POLLIN, 0});
    if (err.read >= 0) watched.push_back({err.read, POLLIN, 0});
    // The wait is at most the time left. On a timeout poll returns 0 with no events set, and the
    // next round finds the deadline passed and kills the child.
    if (::poll(watched.data(), watched.size(), static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (const pollfd& ready : watched) {
      if (ready.revents == 0) continue;
      if (ready.fd == in.write) {
        const ssize_t count = ::write(in.write, input.data() + written, input.size() - written);
        if (count > 0) written += static_cast<size_t>(count);
        // A failed write, as when the child has closed its input, ends the feeding but not the
        // run: the outputs are still read to their end.
        if (count < 0 || written == input.size()) CloseQuietly(in.write);
        continue;
      }
      char chunk[4096];
      // A hang-up without data wakes poll too; read then gives 0 and the end is closed below. A
      // read error is treated the same way.
      const ssize_t count = ::read(ready.fd, chunk, sizeof chunk);
      std::string& into = ready.fd == out.read ? run.out : run.err;
      if (count > 0) {
        into.append(chunk, static_cast<size_t>(count));
      } else {
        CloseQuietly(ready.fd == out.read ? out.read : err.read);
      }
    }
  }
  CloseQuietly(in.write);
  CloseQuietly(out.read);
  CloseQuietly(err.read);

  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child that was ended by a signal gives -1, and so does one that timed out, even if it
  // managed to exit just before the kill.
  run.status = WIFEXITED(status) && !killed ? WEXITSTATUS(status) : -1;
  return run;
}

// Unlike RunProgram, this reports a failed spawn as -1 and does not throw. A pid it returns
// belongs to the caller until StopProgram has reaped it.
int StartProgram(const std::vector<std::string>& argv, const Environment& environment) {
  std::vector<std::string> arguments = argv;
  std::vector<char*> argvPointers = Pointers(arguments);
  std::vector<std::string> envp = EnvironmentEntries(environment);
  std::vector<char*> envpPointers = Pointers(envp);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    posix_spawn_file_actions_addopen(&actions, descriptor, "/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
  }
  pid_t child = -1;
  const int spawned = posix_spawn(&child, arguments[0].c_str(), &actions, nullptr, argvPointers.data(), envpPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : -1;
}

int StartXServer(const std::string& xvfb, std::string& display, const std::vector<std::string>& extra) {
  constexpr int kReportDescriptor = 3;
  Pipe report;
  std::vector<std::string> arguments{xvfb};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  // -displayfd makes the server write its display number to that descriptor, which is the write
  // end of `report` in the child.
  arguments.insert(arguments.end(), {"-displayfd", std::to_string(kReportDescriptor), "-screen", "0",
                                     "1024x768x24", "-nolisten", "tcp"});
  std::vector<char*> argvPointers = Pointers(arguments);
  std::vector<std::string> envp = EnvironmentEntries({});
  std::vector<char*> envpPointers = Pointers(envp);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, report.write, kReportDescriptor);
  // When the read end is itself descriptor 3, the dup2 above has already replaced it, and closing
  // it here would close the channel the server reports on.
  if (report.read != kReportDescriptor) posix_spawn_file_actions_addclose(&actions, report.read);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, arguments[0].c_str(), &actions, nullptr, argvPointers.data(), envpPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end gone, a server that dies early shows up as end of file and is not
  // waited for until the timeout.
  CloseQuietly(report.write);
  if (spawned != 0) {
    CloseQuietly(report.read);
    return -1;
  }
  // The server writes the display number and a newline once it accepts connections.
  std::string number;
  pollfd ready{report.read, POLLIN, 0};
  // Each wait lasts up to 20 seconds. The number may come in pieces, so reading goes on until the
  // newline: "50\n" becomes the display ":50".
  while (number.find('\n') == std::string::npos && ::poll(&ready, 1, 20000) > 0) {
    char chunk[32];
    const ssize_t count = ::read(report.read, chunk, sizeof chunk);
    if (count <= 0) break;
    number.append(chunk, static_cast<size_t>(count));
  }
  CloseQuietly(report.read);
  // No complete number means that the server ended or never became ready; stopping it also reaps
  // it, so no process is left behind.
  if (number.find('\n') == std::string::npos) {
    StopProgram(child);
    return -1;
  }
  display = ":" + number.substr(0, number.find('\n'));
  return child;
}

void StopProgram(int pid) {
  // kill with 0 or -1 would signal the whole process group or every process the user may signal.
  // Callers can therefore pass on the -1 of a failed start.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  // Waits without a limit until the process has ended, so its display or files are free for the
  // next user.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string directories = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  // For "/usr/bin:/bin" the pieces start at 0 and 9; the next start, 14, is past the size of 13
  // and ends the loop. An empty piece is skipped, where a shell would take it as the current
  // directory.
  while (start <= directories.size()) {
    size_t end = directories.find(':', start);
    if (end == std::string::npos) end = directories.size();
    const std::string candidate = directories.substr(start, end - start) + "/" + name;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

std::string Describe(const CommandRun& run) {
  return "status " + std::to_string(run.status) + "\nstdout:\n" + run.out + "stderr:\n" + run.err;
}

// A final newline ends the last line and does not begin another: "a\n\nb\n" gives "a", "" and "b",
// and an empty text gives no lines. Tests rely on this when they count the lines of an error
// message.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace veldrin_host_test
