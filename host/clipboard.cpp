/*
 * Hands a text to a desktop clipboard tool run as a child process. The environment and $PATH
 * decide which tool is taken, or which message explains that there is none. The copy itself starts
 * the tool in its own process group, then one loop feeds its input, collects its error output and
 * watches for its exit until a deadline. The exit status, the bytes delivered and the error output
 * together decide the result.
 */
#include "host/clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace veldrin_host {
namespace {

struct Candidate {
  const char* variable;
  ClipboardCommand command;
};

// The order is the preference. With both displays named, wl-copy is taken if it is installed; if
// not, the search goes on to xclip and then xsel through DISPLAY.
const std::array<Candidate, 3>& Candidates() {
  static const std::array<Candidate, 3> candidates{{
      {"WAYLAND_DISPLAY", {"wl-copy"}},
      {"DISPLAY", {"xclip", "-selection", "clipboard"}},
      {"DISPLAY", {"xsel", "--clipboard", "--input"}},
  }};
  return candidates;
}

// Tested before a chunk is appended, so the kept text can pass it by part of one chunk: 4095 bytes
// plus 512 gives 4607 at most.
constexpr size_t kKeptErrorBytes = 4096;

// Owns one file descriptor, with -1 for none. It cannot be copied, since two owners would close
// the same number twice, and the second close could hit a descriptor opened in between.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int Get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second Close harmless, and lets the copy loop tell by Get() that this end is
    // finished.
    fd_ = -1;
  }

 private:
  int fd_;
};

bool MakePipe(Descriptor& read, Descriptor& write) {
  int ends[2];
  // Close-on-exec keeps the original pipe ends out of the tool. If it inherited the write end of
  // its own input, it would never see the end of the text.
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  read.Reset(ends[0]);
  write.Reset(ends[1]);
  return true;
}

// The tool is gone before its own reader would see SIGPIPE; our write then fails with EPIPE.
class IgnoredBrokenPipe {
 public:
  IgnoredBrokenPipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous_);
  }
  // Puts back whatever handling of SIGPIPE was in force before, on each way out of the scope.
  ~IgnoredBrokenPipe() { ::sigaction(SIGPIPE, &previous_, nullptr); }

 private:
  struct sigaction previous_ {};
};

std::string FirstLine(const std::string& text) {
  // Without a newline find gives npos, and substr then takes the whole text.
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// Joins how the tool ended with the first line it wrote to its error output: status 1 and "no
// display\n" from xclip give "xclip exited with status 1: no display". If that line is empty, the
// first part stands alone.
std::string ExitReason(const std::string& program, int status, const std::string& errorOutput) {
  std::string reason;
  if (WIFEXITED(status)) {
    reason = program + " exited with status " + std::to_string(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    reason = program + " was ended by signal " + std::to_string(WTERMSIG(status));
  } else {
    reason = program + " failed";
  }
  const std::string line = FirstLine(errorOutput);
  return line.empty() ? reason : reason + ": " + line;
}

}  // namespace

std::optional<ClipboardCommand> ChooseClipboardCommand(
    const std::function<std::optional<std::string>(const char*)>& variable,
    const std::function<bool(const std::string&)>& installed) {
  for (const Candidate& candidate : Candidates()) {
    const std::optional<std::string> value = variable(candidate.variable);
    // The variable is tested first, so $PATH is searched only for tools whose display is named.
    if (value && !value->empty() && installed(candidate.command.front())) return candidate.command;
  }
  return std::nullopt;
}

std::optional<ClipboardCommand> ChooseClipboardCommand() {
  return ChooseClipboardCommand(
      [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // A std::string must not be built from a null pointer, so an unset variable becomes
        // nullopt here.
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
      },
      IsOnPath);
}

// Looks at the displays only, not at the installed tools, so its answer makes sense only after
// ChooseClipboardCommand has found nothing.
std::string MissingClipboardTool(const std::function<std::optional<std::string>(const char*)>& variable) {
  const auto named = [&](const char* name) {
    const std::optional<std::string> value = variable(name);
    return value && !value->empty();
  };
  const bool wayland = named("WAYLAND_DISPLAY"), x11 = named("DISPLAY");
  if (wayland && x11) return "--clipboard needs wl-copy (package wl-clipboard) on this Wayland desktop, or xclip or xsel";
  if (wayland) return "--clipboard needs wl-copy (package wl-clipboard) on this Wayland desktop";
  if (x11) return "--clipboard needs xclip or xsel on this X11 desktop";
  return "--clipboard needs a display: DISPLAY and WAYLAND_DISPLAY are unset";
}

std::string MissingClipboardTool() {
  return MissingClipboardTool([](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  });
}

bool IsOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string directories = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // The comparison includes the size itself so that an empty last entry counts: for "/bin:" the
  // second pass starts at 5, the size, and looks in the working directory.
  while (start <= directories.size()) {
    size_t end = directories.find(':', start);
    if (end == std::string::npos) end = directories.size();
    // An empty entry is the working directory, as for the shell.
    const std::string directory = end > start ? directories.substr(start, end - start) : ".";
    const std::string candidate = directory + "/" + program;
    struct stat info {};
    // Directories usually pass the X_OK test as well, so the file type is checked separately.
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

cwrun::Status CopyToClipboard(const ClipboardCommand& command, std::string_view text,
                              std::chrono::milliseconds timeout) {
  if (command.empty()) return cwrun::Failure("no clipboard tool");
  const std::string& program = command.front();
  Descriptor inRead, inWrite, errRead, errWrite;
  if (!MakePipe(inRead, inWrite) || !MakePipe(errRead, errWrite)) {
    return cwrun::Failure(std::string("cannot run ") + program + ": " + std::strerror(errno));
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inRead.Get(), STDIN_FILENO);
  // A tool that stays in the background to serve the clipboard must not hold
  // our standard output open: `date=$(veldrin ...)` would never end.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errWrite.Get(), STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so the tool gets the default action for SIGPIPE
  // whatever this process does with it.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A group of its own, so that a tool that hangs is ended with whatever it started.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  // posix_spawnp takes pointers to writable characters, hence the copy. argv points into these
  // strings, so they must stay unchanged until the spawn is done.
  std::vector<std::string> arguments = command;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned = ::posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The tool has its own copies by now. If errWrite stayed open here, errRead would never report
  // its end; if inRead did, a write after the tool's exit would not fail with EPIPE.
  inRead.Close();
  errWrite.Close();
  // posix_spawnp returns the error number instead of setting errno.
  if (spawned != 0) return cwrun::Failure("cannot run " + program + ": " + std::strerror(spawned));

  IgnoredBrokenPipe ignored;
  ::fcntl(inWrite.Get(), F_SETFL, O_NONBLOCK);
  ::fcntl(errRead.Get(), F_SETFL, O_NONBLOCK);
  size_t written = 0;
  // With nothing to write, closing the pipe at once gives the tool its end of input.
  if (text.empty()) inWrite.Close();
  std::string errorOutput;
  int status = 0;
  bool exited = false;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!exited) {
    const pid_t waited = ::waitpid(child, &status, WNOHANG);
    if (waited < 0 && errno != EINTR) return cwrun::Failure("cannot wait for " + program + ": " + std::strerror(errno));
    if (waited == child) {
      exited = true;
      break;
    }
    // Checked after waitpid, so a tool that has already ended counts as finished even at the
    // deadline.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::vector<pollfd> watched;
    // Closed ends are left out; once both are closed, poll merely sleeps for its 20 ms.
    if (inWrite.Get() >= 0) watched.push_back({inWrite.Get(), POLLOUT, 0});
    if (errRead.Get() >= 0) watched.push_back({errRead.Get(), POLLIN, 0});
    // A short wait: the tool's exit is learnt by waitpid, not by the pipes.
    if (::poll(watched.data(), watched.size(), 20) <= 0) continue;
    for (const pollfd& ready : watched) {
      if (ready.revents == 0) continue;
      if (ready.fd == inWrite.Get()) {
        const ssize_t count = ::write(inWrite.Get(), text.data() + written, text.size() - written);
        // A write may take only part of the text: if the first takes 65536 of 100000 bytes, the
        // next starts at offset 65536.
        if (count > 0) written += static_cast<size_t>(count);
        // Closing after the last byte tells the tool that the text is complete. A full pipe or an
        // interrupted call is tried again; any other error gives up on the input.
        if ((count < 0 && errno != EAGAIN && errno != EINTR) || written == text.size()) inWrite.Close();
      } else {
        char chunk[512];
        const ssize_t count = ::read(errRead.Get(), chunk, sizeof chunk);
        // Reading goes on past the limit and drops the rest, since a tool blocked on a full error
        // pipe could not finish.
        if (count > 0 && errorOutput.size() < kKeptErrorBytes) errorOutput.append(chunk, static_cast<size_t>(count));
        if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) errRead.Close();
      }
    }
  }
  if (!exited) {
    ::kill(-child, SIGKILL);
    // Collects the killed tool so that it does not remain as a zombie.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(timeout).count();
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", seconds);
    return cwrun::Failure(program + " did not finish within " + shown + " seconds");
  }
  // Whatever the tool said before it ended; a copy left serving the clipboard may keep the pipe open.
  if (errRead.Get() >= 0) {
    char chunk[512];
    ssize_t count = 0;
    // The read end is non-blocking, so an empty pipe that a background copy still holds open ends
    // the loop instead of stalling it.
    while (errorOutput.size() < kKeptErrorBytes && (count = ::read(errRead.Get(), chunk, sizeof chunk)) > 0) {
      errorOutput.append(chunk, static_cast<size_t>(count));
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return cwrun::Failure(ExitReason(program, status, errorOutput));
  // Reached only after exit status 0: a tool that ended well but closed its input early still
  // counts as a failure.
  if (written < text.size()) return cwrun::Failure(program + " did not take the whole text");
  return cwrun::Success();
}

}  // namespace veldrin_host
