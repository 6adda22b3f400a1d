/*
 * Gives a test its own Xvfb server and runs programs against it. Start launches the server and
 * reads its display number from a pipe; that number becomes the DISPLAY of the programs run
 * afterwards, so Start has to succeed first. Captured commands go through posix_spawnp, the X
 * tools through a shell with popen. The server and captured commands are ended and reaped by one
 * timed wait, which their destructors also reach. Window lookup and geometry come from parsing
 * xdotool's text output.
 */
#include "tests/drivers/screen/xvfb_session.h"

#include "tests/drivers/screen/x_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace screen_test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPoll = std::chrono::milliseconds(20);

// The result points into the caller's strings, so `arguments` must outlive it and stay unchanged
// until the spawn call returns. The closing null marks the end of the array for exec.
std::vector<char*> Argv(std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return argv;
}

// What the test's own desktop may set and the window under test must not see.
constexpr const char* kLeftOut[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "GDK_SCALE=", "QT_SCALE_FACTOR="};

// Each entry of `added` needs an '='. Without one, find gives npos, npos + 1 wraps to 0, and the
// empty prefix matches every inherited variable, dropping them all.
std::vector<std::string> EnvironmentWith(const std::string& display, const std::vector<std::string>& added) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    bool kept = true;
    // rfind with position 0 tests only the start of the text. The '=' in each prefix keeps a
    // longer name such as DISPLAY_X from matching.
    for (const char* prefix : kLeftOut) kept = kept && text.rfind(prefix, 0) != 0;
    // A name given anew replaces the test's own: the first entry would win.
    for (const std::string& entry : added) kept = kept && text.rfind(entry.substr(0, entry.find('=') + 1), 0) != 0;
    if (kept) environment.push_back(text);
  }
  environment.push_back("DISPLAY=" + display);
  environment.insert(environment.end(), added.begin(), added.end());
  return environment;
}

// Returns the child's pid, or -1 when it cannot be started. A negative outFd or errFd sends that
// stream to /dev/null.
pid_t Spawn(std::vector<std::string> arguments, const std::string& display, int outFd,
            const std::vector<std::string>& added = {}, int errFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The descriptor is close-on-exec, but the copies dup2 makes are not, so the child keeps only
  // its three standard streams.
  const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  posix_spawn_file_actions_adddup2(&actions, devNull, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, outFd >= 0 ? outFd : devNull, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errFd >= 0 ? errFd : devNull, STDERR_FILENO);
  auto argv = Argv(arguments);
  auto environment = EnvironmentWith(display, added);
  auto envp = Argv(environment);
  pid_t pid = -1;
  // posix_spawnp returns an error number rather than setting -1, and leaves pid unspecified on
  // failure, hence the reset.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(devNull);
  return pid;
}

// Polls for the exit and kills the process once the time is up. A timeout of 0 still gives the
// real status of a process that has already ended, because waitpid comes before the deadline
// check. An end by signal gives -1.
int WaitExit(pid_t pid, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait just reaps the child and leaves no zombie.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(kPoll);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Looks for an executable of that name in each PATH directory. Empty entries are skipped, and an
// unset PATH finds nothing.
bool ProgramInstalled(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path ? path : "");
  for (std::string directory; std::getline(directories, directory, ':');)
    if (!directory.empty() && access((directory + "/" + name).c_str(), X_OK) == 0) return true;
  return false;
}

XvfbSession::~XvfbSession() { Stop(); }

void XvfbSession::Stop() {
  // The guard matters: kill with -1 would signal every process the user may signal. Resetting
  // server_ below makes a second Stop, such as the destructor's, do nothing.
  if (server_ > 0) {
    kill(server_, SIGTERM);
    WaitExit(server_, 5000);
  }
  server_ = -1;
}

bool XvfbSession::Start(std::string& why, const XvfbScreen& screen) {
  // The server picks a free display itself and names it on the pipe once it
  // accepts connections, so tests running side by side never share one.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    why = "cannot make a pipe";
    return false;
  }
  // -noreset: the root window's resources outlive the client that set them.
  std::vector<std::string> arguments{"Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp",
                                     "-dpi", std::to_string(screen.dpi), "-screen", "0",
                                     std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24"};
  if (!screen.sharedMemory) arguments.insert(arguments.end(), {"-extension", "MIT-SHM"});
  // The pipe's write end becomes the server's standard output, which is the descriptor 1 named
  // after -displayfd.
  server_ = Spawn(arguments, "", fds[1]);
  // With this copy left open, the read below would not see end of file if the server died, and the
  // poll would run to its timeout.
  close(fds[1]);
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  // The number may arrive in pieces, so reading goes on until the newline. The ten seconds apply
  // to each poll, not to the whole loop.
  while (server_ > 0 && number.find('\n') == std::string::npos && poll(&ready, 1, 10000) > 0) {
    char chunk[32];
    const ssize_t count = read(fds[0], chunk, sizeof chunk);
    if (count <= 0) break;
    number.append(chunk, static_cast<size_t>(count));
  }
  close(fds[0]);
  if (server_ <= 0) {
    why = "cannot start Xvfb";
    return false;
  }
  // server_ stays set here, so Stop or the destructor still ends the process.
  if (number.find('\n') == std::string::npos) {
    why = "Xvfb did not come up";
    return false;
  }
  // "99\n" on the pipe becomes ":99".
  display_ = ":" + number.substr(0, number.find('\n'));
  return true;
}

std::optional<std::string> XvfbSession::Xdotool(const std::string& arguments) const {
  return Tool("xdotool " + arguments);
}

// The shell runs the line, so quotes in it take effect. Any nonzero status counts as failure and
// discards the output read so far.
std::optional<std::string> XvfbSession::Tool(const std::string& commandLine) const {
  const std::string command = "DISPLAY=" + display_ + " LC_ALL=C.UTF-8 " + commandLine + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char chunk[256];
  while (size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  const int status = pclose(pipe);
  if (status != 0) return std::nullopt;
  return output;
}

bool XvfbSession::LoadResources(const std::string& lines) const {
  const std::string command = "DISPLAY=" + display_ + " xrdb -nocpp -merge 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "w");
  if (!pipe) return false;
  const bool written = std::fwrite(lines.data(), 1, lines.size(), pipe) == lines.size();
  // pclose comes first in the condition so that the stream is closed and xrdb reaped even after a
  // short write.
  return pclose(pipe) == 0 && written;
}

bool XvfbSession::RequestClose(unsigned long window) const { return SendCloseRequest(display_, window); }

RunningCommand::RunningCommand(const XvfbSession& session, const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment) {
  int fds[2], errorFds[2];
  // If either pipe fails, pid_ stays -1 and Finish returns -1 at once.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  if (pipe2(errorFds, O_CLOEXEC) != 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  pid_ = Spawn(arguments, session.Display(), fds[1], environment, errorFds[1]);
  // The parent gives up its write ends so that the reads in Finish can reach end of file.
  close(fds[1]);
  close(errorFds[1]);
  out_ = fds[0];
  err_ = errorFds[0];
}

RunningCommand::~RunningCommand() {
  // A program still running is killed at once, since the timeout is 0.
  if (pid_ > 0) Finish(0);
  if (out_ >= 0) close(out_);
  if (err_ >= 0) close(err_);
}

// Output and Errors stay empty until this call, which reads both pipes after the process has
// ended. pid_ is then cleared, so a second call returns -1.
int RunningCommand::Finish(int timeoutMs) {
  if (pid_ <= 0) return -1;
  const int status = WaitExit(pid_, timeoutMs);
  pid_ = -1;
  char chunk[512];
  for (ssize_t n; out_ >= 0 && (n = read(out_, chunk, sizeof chunk)) > 0;) output_.append(chunk, n);
  for (ssize_t n; err_ >= 0 && (n = read(err_, chunk, sizeof chunk)) > 0;) errors_.append(chunk, n);
  return status;
}

unsigned long FocusedWindow(const XvfbSession& session, const std::string& name, pid_t pid) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // The name goes into an anchored pattern, so a window whose title merely contains it does not
  // match.
  const std::string search = name.empty() ? "search --pid " + std::to_string(pid) : "search --name '^" + name + "$'";
  while (Clock::now() < deadline) {
    if (auto found = session.Xdotool(search)) {
      // xdotool prints one window id per line; strtoul stops at the first newline and so takes the
      // first match.
      const unsigned long window = std::strtoul(found->c_str(), nullptr, 10);
      // A window that is found but cannot be focused yet is looked up again on the next round.
      if (window != 0 && session.Xdotool("windowfocus --sync " + std::to_string(window))) return window;
    }
    std::this_thread::sleep_for(kPoll);
  }
  return 0;
}

// Reads the KEY=value lines xdotool prints. Lines without '=' and unknown keys are ignored, and a
// key that does not appear leaves its field at 0.
std::optional<Geometry> WindowGeometry(const XvfbSession& session, unsigned long window) {
  auto shell = session.Xdotool("getwindowgeometry --shell " + std::to_string(window));
  if (!shell) return std::nullopt;
  Geometry geometry;
  std::istringstream lines(*shell);
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const int value = std::atoi(line.c_str() + equals + 1);
    if (key == "X") geometry.x = value;
    if (key == "Y") geometry.y = value;
    if (key == "WIDTH") geometry.width = value;
    if (key == "HEIGHT") geometry.height = value;
  }
  return geometry;
}

}  // namespace screen_test
