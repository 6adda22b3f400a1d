/*
 * Runs a headless sway in a directory of its own, starts programs on it and reads back the windows
 * it shows. Start must succeed first: it finds the two sockets that the rest relies on, one for
 * the clients and one for swaymsg. A Client is forked with three pipes; Ask and ReadLine talk to
 * it line by line, and Finish reaps it and gathers what it printed. Views turns sway's tree into
 * rows through a Python script, and ViewOf polls Views until a window fits.
 */
#include "tests/drivers/wayland/sway_session.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace wayland_test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr const char* kTestUser = "veldrin-wayland-test";

extern "C" char** environ;

// Makes the text one word for the shell. A quote inside closes the quoting, is escaped and opens
// it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Keeps the "=", so "DISPLAY=:0" gives "DISPLAY=" and names compare whole. Without a "=", npos + 1
// wraps to 0 and the name is empty.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=') + 1); }

// What a client inherits: the test's environment without anything that names
// another display or scale, with the compositor's socket, and `extra` over both.
std::vector<std::string> ClientEnvironment(const std::string& socket, const std::vector<std::string>& extra) {
  static const char* const kDropped[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "VELDRIN_WINDOW_SYSTEM=", "GDK_SCALE=",
                                         "QT_SCALE_FACTOR=", "SWAYSOCK="};
  std::vector<std::string> environment = extra;
  // `extra` goes in first and a name already present wins, so a later entry of the same name is
  // left out.
  const auto given = [&environment](const std::string& entry) {
    for (const std::string& known : environment)
      if (NameOf(known) == NameOf(entry)) return true;
    return false;
  };
  if (!given("WAYLAND_DISPLAY=")) environment.push_back("WAYLAND_DISPLAY=" + socket);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool dropped = given(text);
    // Matches only at the entry's start: "DISPLAY=" does not drop "WAYLAND_DISPLAY=", which has
    // its own prefix.
    for (const char* prefix : kDropped) dropped = dropped || text.rfind(prefix, 0) == 0;
    if (!dropped) environment.push_back(text);
  }
  return environment;
}

struct Identity {
  uid_t uid = 0;
  gid_t gid = 0;
};

// The user sway runs as: this one, unless this one is root.
std::optional<Identity> CompositorUser(std::string& why) {
  if (geteuid() != 0) return Identity{geteuid(), getegid()};
  if (getpwnam(kTestUser) == nullptr) {
    // Tests run side by side: another may have made the user meanwhile.
    const std::string add = std::string("useradd --system --no-create-home --shell /usr/sbin/nologin ") + kTestUser +
                            " >/dev/null 2>&1";
    if (std::system(add.c_str()) != 0 && getpwnam(kTestUser) == nullptr) {
      why = std::string("cannot make the user ") + kTestUser + " that sway runs as";
      return std::nullopt;
    }
  }
  const passwd* user = getpwnam(kTestUser);
  if (user == nullptr) return std::nullopt;
  return Identity{user->pw_uid, user->pw_gid};
}

// The pointers lead into the strings themselves, so `texts` must outlive them and stay unchanged.
// The null at the end is how exec finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Forks and execs; `as` drops to another user first.
pid_t Spawn(std::vector<std::string> arguments, std::vector<std::string> environment, int in, int out, int err,
            const std::optional<Identity>& as = std::nullopt) {
  // Built before the fork, so the child only has to redirect, change user and exec.
  std::vector<char*> argv = Pointers(arguments), envp = Pointers(environment);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // dup2 leaves close-on-exec off on the copy: 0, 1 and 2 survive the exec while the originals
  // opened with O_CLOEXEC close. A negative descriptor keeps the inherited stream.
  if (in >= 0) dup2(in, 0);
  if (out >= 0) dup2(out, 1);
  if (err >= 0) dup2(err, 2);
  if (as && geteuid() == 0 && as->uid != 0) {
    // The groups go before the user: after setuid the process is no longer root and could not
    // change them.
    if (setgroups(0, nullptr) != 0 || setgid(as->gid) != 0 || setuid(as->uid) != 0) _exit(126);
  }
  // Returns only on failure. _exit then ends the child without running the exit handlers or
  // flushing the buffers it copied from the test.
  execvpe(argv[0], argv.data(), envp.data());
  _exit(127);
}

// Polls without blocking, so a timeout of 0 still takes the status of a program that has already
// ended. A program ended by a signal gives 128 plus its number, so SIGTERM (15) gives 143; a
// timeout or a failed wait gives -1.
int WaitExit(pid_t pid, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) return -1;
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      // Reaps the killed process, so no zombie stays behind.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// A command that exits with anything but 0 gives nullopt, whatever it printed; one that succeeds
// silently gives an empty string, which still counts as a value.
std::optional<std::string> Run(const std::string& commandLine) {
  FILE* pipe = popen(commandLine.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char chunk[4096];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
  if (pclose(pipe) != 0) return std::nullopt;
  return output;
}

std::string FindSocket(const std::string& dir, const std::string& prefix) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    // The type check passes over the lock file that lies beside a Wayland socket and shares its
    // prefix. A directory that cannot be read gives "", like one without a match.
    if (name.rfind(prefix, 0) == 0 && entry.is_socket(error)) return entry.path().string();
  }
  return "";
}

void ReadAll(int fd, std::string& into) {
  char chunk[4096];
  for (ssize_t n; fd >= 0 && (n = read(fd, chunk, sizeof chunk)) > 0;) into.append(chunk, static_cast<size_t>(n));
}

}  // namespace

bool ProgramInstalled(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

SwaySession::~SwaySession() {
  // The compositor ends first, as its sockets and log lie in the directory removed next.
  Stop();
  if (!runtimeDir_.empty()) std::filesystem::remove_all(runtimeDir_);
}

bool SwaySession::Start(std::string& why) {
  const auto user = CompositorUser(why);
  if (!user) return false;
  char dir[] = "/tmp/veldrin-sway-XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    why = "cannot make a runtime directory";
    return false;
  }
  runtimeDir_ = dir;
  // sway may run as another user than the test, and needs to create its sockets here.
  if (chown(dir, user->uid, user->gid) != 0 || chmod(dir, 0700) != 0) {
    why = "cannot give the runtime directory to the compositor's user";
    return false;
  }
  const std::string config = runtimeDir_ + "/config";
  std::ofstream(config) << "output HEADLESS-1 resolution 1024x768 position 0 0\n"
                           "default_border normal 2\ndefault_floating_border normal 2\n"
                           "seat seat0 fallback true\n";
  const int log = open((runtimeDir_ + "/log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  compositor_ = Spawn({"sway", "-c", config},
                      {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + runtimeDir_, "XDG_RUNTIME_DIR=" + runtimeDir_,
                       "WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"},
                      open("/dev/null", O_RDONLY | O_CLOEXEC), log, log, user);
  if (log >= 0) close(log);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    socket_ = FindSocket(runtimeDir_, "wayland-");
    ipcSocket_ = FindSocket(runtimeDir_, "sway-ipc.");
    // A socket can exist before sway answers on it, so an answered query is what counts as ready.
    if (!socket_.empty() && !ipcSocket_.empty() && Swaymsg("-t get_version")) return true;
    // If sway has already exited, the wait ends here instead of running out the ten seconds, and
    // its log becomes the reason.
    if (waitpid(compositor_, nullptr, WNOHANG) == compositor_) break;
    std::this_thread::sleep_for(kPoll);
  }
  std::ifstream logged(runtimeDir_ + "/log");
  std::ostringstream text;
  text << logged.rdbuf();
  why = "sway did not come up: " + text.str();
  Stop();
  return false;
}

void SwaySession::Pause() {
  if (compositor_ > 0) kill(compositor_, SIGSTOP);
}

void SwaySession::Stop() {
  if (compositor_ <= 0) return;
  kill(compositor_, SIGTERM);
  // A process held by SIGSTOP acts on the SIGTERM only once it is continued; to a running one this
  // changes nothing.
  kill(compositor_, SIGCONT);
  if (WaitExit(compositor_, 5000) < 0) kill(compositor_, SIGKILL);
  compositor_ = -1;
}

std::optional<std::string> SwaySession::Swaymsg(const std::string& arguments) const {
  if (ipcSocket_.empty()) return std::nullopt;
  // `arguments` reaches the shell as it stands, so a caller quotes criteria such as '[pid=7]'
  // itself.
  return Run("swaymsg -s " + Quoted(ipcSocket_) + " " + arguments + " 2>/dev/null");
}

bool SwaySession::Screenshot(int x, int y, int width, int height, const std::string& path) const {
  const std::string region = std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                             std::to_string(height);
  return Run("WAYLAND_DISPLAY=" + Quoted(socket_) + " grim -t png -g " + Quoted(region) + " " + Quoted(path) +
             " 2>&1")
      .has_value();
}

Client::Client(const SwaySession& session, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment) {
  // A program that is gone reads nothing: the write fails instead of ending the test.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  // Close-on-exec keeps these ends out of other programs the test starts. A stray copy of the
  // write end would keep this program's input open after Finish closes it.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
  pid_ = Spawn(arguments, ClientEnvironment(session.Socket(), environment), in[0], out[1], err[1]);
  // The test drops the child's ends, so that reading output or errors can reach an end once the
  // program is gone.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  in_ = in[1];
  out_ = out[0];
  err_ = err[0];
}

Client::~Client() {
  if (pid_ > 0) Finish(0);
  for (int fd : {in_, out_, err_})
    if (fd >= 0) close(fd);
}

std::optional<std::string> Client::Ask(const std::string& line) {
  const std::string sent = line + "\n";
  if (in_ < 0 || write(in_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) return std::nullopt;
  return ReadLine();
}

// Bytes after the newline wait in pending_ for the next call: "ok\nrea" returns "ok" and keeps
// "rea". At the end of the output an unfinished line is not returned, but stays for Finish to
// collect.
std::optional<std::string> Client::ReadLine() {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      std::string answer = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return answer;
    }
    pollfd ready{out_, POLLIN, 0};
    // Waits in short steps, so the deadline is checked even when the program is silent.
    if (poll(&ready, 1, 100) <= 0) continue;
    char chunk[512];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return std::nullopt;
    pending_.append(chunk, static_cast<size_t>(n));
  }
  return std::nullopt;
}

int Client::Finish(int timeoutMs) {
  if (pid_ <= 0) return -1;
  // Closing the input tells a program that reads it to end by itself within the timeout.
  if (in_ >= 0) close(in_);
  in_ = -1;
  const int status = WaitExit(pid_, timeoutMs);
  pid_ = -1;
  // Only what ReadLine has not handed out: lines already returned are not in Output().
  output_ = pending_;
  ReadAll(out_, output_);
  ReadAll(err_, errors_);
  return status;
}

std::vector<View> Views(const SwaySession& session) {
  std::vector<View> views;
  const auto tree = session.Swaymsg("-t get_tree");
  if (!tree) return views;
  char path[] = "/tmp/veldrin-tree-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return views;
  close(fd);
  std::ofstream(path) << *tree;
  const auto lines = Run(std::string("python3 ") + VELDRIN_SOURCE_DIR + "/tests/drivers/wayland/sway_views.py < " + path);
  std::filesystem::remove(path);
  if (!lines) return views;
  std::istringstream rows(*lines);
  for (std::string row; std::getline(rows, row);) {
    std::istringstream fields(row);
    View view;
    fields >> view.pid >> view.appId >> view.x >> view.y >> view.width >> view.height >> view.border;
    // The title comes last and takes the rest of the row, since it may hold spaces; the fields
    // before it are single words.
    std::getline(fields >> std::ws, view.title);
    views.push_back(view);
  }
  return views;
}

std::optional<View> ViewOf(const SwaySession& session, pid_t pid, const std::function<bool(const View&)>& settled) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  std::optional<View> seen;
  while (Clock::now() < deadline) {
    for (const View& view : Views(session)) {
      if (view.pid != pid) continue;
      if (!settled || settled(view)) return view;
      // Kept for the timeout: the caller then gets the window as last seen, though `settled` never
      // held.
      seen = view;
    }
    std::this_thread::sleep_for(kPoll);
  }
  return seen;
}

}  // namespace wayland_test
