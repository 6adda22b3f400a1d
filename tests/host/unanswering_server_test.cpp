// Display servers that take the connection and never answer: the command
// still ends, on --timeout, on a signal, or by itself as a lost display.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/command_runner.h"
#include "tests/host/temporary_directory.h"
#ifdef VELDRIN_TEST_SWAY
#include "tests/drivers/wayland/sway_session.h"
#endif

namespace veldrin_host_test {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// The variables a server row sets; the test's own display, bus and screen
// reader never reach the command.
using Variables = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> CommandEnvironment(const Variables& set) {
  Environment environment{{"XDG_RUNTIME_DIR", std::nullopt},
                          {"VELDRIN_WINDOW_SYSTEM", std::nullopt},
                          {"VELDRIN_ACCESSIBILITY", "0"},
                          {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}};
  for (const auto& [name, value] : set) environment.emplace_back(name, value);
  return EnvironmentEntries(environment);
}

// The command, its standard input a pipe the test holds open, its standard
// error kept. Killed when the test lets go of it.
class Launched {
 public:
  // The first frame's report comes on descriptor 3, for FirstFrameShown.
  static constexpr int kFirstFrameDescriptor = 3;

  Launched(const std::vector<std::string>& arguments, const Variables& set) : started_(Clock::now()) {
    int in[2], err[2], frame[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0 || ::pipe2(frame, O_CLOEXEC) != 0) return;
    std::vector<std::string> argv{VELDRIN_COMMAND_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Variables withReport = set;
    withReport.emplace_back("VELDRIN_FIRST_FRAME_FD", std::to_string(kFirstFrameDescriptor));
    std::vector<std::string> envp = CommandEnvironment(withReport);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, frame[1], kFirstFrameDescriptor);
    if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, Pointers(argv).data(), Pointers(envp).data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(err[1]);
    ::close(frame[1]);
    input_ = in[1];
    errors_ = err[0];
    firstFrame_ = frame[0];
  }

  // Whether the window showed its first frame within `limit` from the start.
  bool FirstFrameShown(Seconds limit) const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        started_ + std::chrono::duration_cast<Clock::duration>(limit) - Clock::now());
    pollfd ready{firstFrame_, POLLIN, 0};
    char report[64];
    return ::poll(&ready, 1, static_cast<int>(std::max<int64_t>(0, left.count()))) == 1 &&
           ::read(firstFrame_, report, sizeof report) > 0;
  }
  ~Launched() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (int descriptor : {input_, errors_, firstFrame_})
      if (descriptor >= 0) ::close(descriptor);
  }
  Launched(const Launched&) = delete;
  Launched& operator=(const Launched&) = delete;

  void Signal(int number) const {
    if (pid_ > 0) ::kill(pid_, number);
  }
  // Whether it has ended; the end is timed when it is first seen here.
  bool Ended() {
    if (pid_ <= 0) return true;
    if (::waitpid(pid_, &status_, WNOHANG) != pid_) return false;
    Reaped();
    return true;
  }
  // Waits up to `limit` from the start for the end: the exit status, or -1
  // when it was killed (by a signal it did not turn into a status, or by this test).
  int Finish(Seconds limit) {
    const auto deadline = started_ + std::chrono::duration_cast<Clock::duration>(limit);
    while (!Ended()) {
      if (Clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        status_ = -1;
        Reaped();
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_ >= 0 && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }
  double ElapsedSeconds() const { return elapsed_.count(); }
  Clock::time_point EndedAt() const { return started_ + std::chrono::duration_cast<Clock::duration>(elapsed_); }
  const std::string& Errors() const { return stderr_; }

 private:
  void Reaped() {
    pid_ = -1;
    elapsed_ = Clock::now() - started_;
    char chunk[512];
    for (ssize_t n; (n = ::read(errors_, chunk, sizeof chunk)) > 0;) stderr_.append(chunk, static_cast<size_t>(n));
  }

  pid_t pid_ = -1;
  int status_ = 0;
  int input_ = -1, errors_ = -1, firstFrame_ = -1;
  Clock::time_point started_;
  Seconds elapsed_{0};
  std::string stderr_;
};

// Watches the commands together, so that each one's end is timed when it
// comes, until all have ended or `limit` has passed.
void AwaitAll(const std::vector<Launched*>& commands, Seconds limit) {
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
  for (;;) {
    bool all = true;
    for (Launched* command : commands) all = command->Ended() && all;
    if (all || Clock::now() > deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// A server that takes the connection and says nothing; its variables name it.
class Unanswering {
 public:
  virtual ~Unanswering() = default;
  virtual bool Start(std::string& why) = 0;
  virtual Variables Names() const = 0;
};

// Xvfb, started and then stopped with SIGSTOP.
class StoppedXServer : public Unanswering {
 public:
  ~StoppedXServer() override {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT);
    StopProgram(pid_);
  }
  bool Start(std::string& why) override {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) {
      why = "Xvfb is not installed";
      return false;
    }
    pid_ = StartXServer(xvfb, display_);
    if (pid_ <= 0) {
      why = "Xvfb did not come up";
      return false;
    }
    return ::kill(pid_, SIGSTOP) == 0;
  }
  Variables Names() const override { return {{"DISPLAY", display_}, {"XDG_RUNTIME_DIR", runtime_.PathOf("")}}; }

 private:
  int pid_ = -1;
  std::string display_;
  TemporaryDirectory runtime_;  // holds no compositor's socket
};

// A Unix socket that accepts every connection and reads nothing, where
// WAYLAND_DISPLAY names it in a private runtime directory.
class MuteSocket : public Unanswering {
 public:
  std::string Path() const { return runtime_.PathOf("mute-0"); }
  ~MuteSocket() override {
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    if (accepting_.joinable()) accepting_.join();
    if (listener_ >= 0) ::close(listener_);
    for (int taken : taken_) ::close(taken);
  }
  bool Start(std::string& why) override {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = Path();
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0) {
      why = std::string("cannot listen on a socket: ") + std::strerror(errno);
      return false;
    }
    accepting_ = std::thread([this] {
      for (int taken; (taken = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) taken_.push_back(taken);
    });
    return true;
  }
  Variables Names() const override {
    return {{"WAYLAND_DISPLAY", "mute-0"}, {"XDG_RUNTIME_DIR", runtime_.PathOf("")}};
  }

 private:
  TemporaryDirectory runtime_;
  int listener_ = -1;
  std::thread accepting_;
  std::vector<int> taken_;  // only the accepting thread touches it until the join
};

#ifdef VELDRIN_TEST_SWAY
// A headless sway stopped before the dialog starts.
class StoppedSway : public Unanswering {
 public:
  bool Start(std::string& why) override {
    if (!wayland_test::ProgramInstalled("sway")) {
      why = "sway is not installed";
      return false;
    }
    if (!sway_.Start(why)) return false;
    sway_.Pause();
    return true;
  }
  Variables Names() const override {
    return {{"WAYLAND_DISPLAY", sway_.Socket()}, {"XDG_RUNTIME_DIR", runtime_.PathOf("")}};
  }

 private:
  wayland_test::SwaySession sway_;  // continued and ended with the row
  TemporaryDirectory runtime_;
};
#endif

struct ServerRow {
  const char* name;
  std::function<std::unique_ptr<Unanswering>()> make;
};

// What each server meets: the time limit, each cancel signal, and the lost display.
struct EndCase {
  const char* name;
  std::vector<std::string> arguments;
  int signal;  // sent once the command is waiting on the server; 0 for none
  int status;
  double earliest, latest;  // seconds from the start
};

constexpr double kSignalAfter = 0.5;

const EndCase kEnds[] = {
    {"--timeout 2", {"calendar", "--timeout", "2"}, 0, 5, 1.9, 4.0},
    {"SIGTERM", {"calendar"}, SIGTERM, 143, kSignalAfter, 3.0},
    {"SIGINT", {"calendar"}, SIGINT, 130, kSignalAfter, 3.0},
    {"SIGHUP", {"calendar"}, SIGHUP, 129, kSignalAfter, 3.0},
    {"no time limit", {"calendar"}, 0, 2, 4.5, 9.0},
};

TEST(UnansweringServer, EveryWaitEndsOnTimeSignalOrAsALostDisplay) {
  const ServerRow rows[] = {
      {"Xvfb stopped by SIGSTOP", [] { return std::make_unique<StoppedXServer>(); }},
      {"a socket that accepts and reads nothing", [] { return std::make_unique<MuteSocket>(); }},
#ifdef VELDRIN_TEST_SWAY
      {"sway stopped before the dialog", [] { return std::make_unique<StoppedSway>(); }},
#endif
  };
  for (const ServerRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<Unanswering> server = row.make();
    std::string why;
    if (!server->Start(why)) {
      std::printf("left out (%s): %s\n", row.name, why.c_str());
      continue;
    }
    // The cases run side by side: each waits seconds on the same server.
    std::vector<std::unique_ptr<Launched>> running;
    for (const EndCase& end : kEnds) running.push_back(std::make_unique<Launched>(end.arguments, server->Names()));
    std::this_thread::sleep_for(Seconds(kSignalAfter));
    for (size_t at = 0; at < std::size(kEnds); ++at)
      if (kEnds[at].signal != 0) running[at]->Signal(kEnds[at].signal);
    std::vector<Launched*> all;
    for (auto& command : running) all.push_back(command.get());
    AwaitAll(all, Seconds(15));
    for (size_t at = 0; at < std::size(kEnds); ++at) {
      const EndCase& end = kEnds[at];
      SCOPED_TRACE(end.name);
      Launched& command = *running[at];
      EXPECT_EQ(command.Finish(Seconds(end.latest + 5)), end.status) << command.Errors();
      EXPECT_GE(command.ElapsedSeconds(), end.earliest);
      EXPECT_LE(command.ElapsedSeconds(), end.latest);
      if (end.status == 2) {
        EXPECT_EQ(Lines(command.Errors()).size(), 1u) << command.Errors();
        EXPECT_NE(command.Errors().find("did not answer within 5 s"), std::string::npos) << command.Errors();
      } else {
        EXPECT_EQ(command.Errors(), "") << "a cancel is no failure";
      }
    }
  }
}

// Ended by its own --timeout between `earliest` and `latest` seconds, saying nothing.
void ExpectTimedOut(Launched& timed, double earliest, double latest, Seconds wait) {
  EXPECT_EQ(timed.Finish(wait), 5) << timed.Errors();
  EXPECT_GE(timed.ElapsedSeconds(), earliest);
  EXPECT_LE(timed.ElapsedSeconds(), latest);
  EXPECT_EQ(timed.Errors(), "");
}

// An X server stopped while the dialog is open: nothing is asked of it while
// the dialog waits, so the dialog waits on, and the time limit and the
// signals still end it.
TEST(UnansweringServer, AnOpenDialogOnAStoppedServerEndsOnTimeOrOnASignal) {
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  std::string display;
  const int server = StartXServer(xvfb, display);
  ASSERT_GT(server, 0) << "Xvfb did not come up";
  struct Continued {
    int pid;
    ~Continued() {
      ::kill(pid, SIGCONT);
      StopProgram(pid);
    }
  } continued{server};
  const Variables names{{"DISPLAY", display}};
  Launched timed({"calendar", "--timeout", "4"}, names);
  Launched signalled({"calendar"}, names);
  ASSERT_TRUE(timed.FirstFrameShown(Seconds(10)));
  ASSERT_TRUE(signalled.FirstFrameShown(Seconds(10)));
  ASSERT_EQ(::kill(server, SIGSTOP), 0);
  const auto stopped = Clock::now();
  signalled.Signal(SIGTERM);
  AwaitAll({&timed, &signalled}, Seconds(15));
  ExpectTimedOut(timed, 3.9, 7.0, Seconds(15));
  EXPECT_EQ(signalled.Finish(Seconds(10)), 143) << signalled.Errors();
  EXPECT_LE(Seconds(signalled.EndedAt() - stopped).count(), 2.0) << "ended by the signal";
  EXPECT_EQ(signalled.Errors(), "");
}

// A session bus that takes the connection and never answers, asked whether
// a screen reader is on: the window comes without accessibility, and the
// time limit and the signals still end it.
TEST(UnansweringServer, ASilentSessionBusHoldsNothingUp) {
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  std::string display;
  const int server = StartXServer(xvfb, display);
  ASSERT_GT(server, 0) << "Xvfb did not come up";
  MuteSocket bus;
  std::string why;
  ASSERT_TRUE(bus.Start(why)) << why;
  const Variables names{{"DISPLAY", display},
                        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + bus.Path()},
                        {"VELDRIN_ACCESSIBILITY", ""}};
  Launched timed({"calendar", "--timeout", "4"}, names);
  Launched signalled({"calendar"}, names);
  std::this_thread::sleep_for(Seconds(kSignalAfter));
  signalled.Signal(SIGTERM);
  AwaitAll({&timed, &signalled}, Seconds(15));
  ExpectTimedOut(timed, 3.9, 7.0, Seconds(15));
  EXPECT_EQ(signalled.Finish(Seconds(10)), 143) << signalled.Errors();
  EXPECT_LE(signalled.ElapsedSeconds(), 3.0);
  StopProgram(server);
}

// A script on a standard input that never ends is read under the same limit
// and the same signals as the dialog.
TEST(UnansweringServer, AScriptOnAnEndlessStandardInputEndsOnTimeOrOnASignal) {
  Launched timed({"calendar", "--events", "-", "--timeout", "2"}, {});
  Launched signalled({"calendar", "--events", "-"}, {});
  std::this_thread::sleep_for(Seconds(kSignalAfter));
  signalled.Signal(SIGTERM);
  AwaitAll({&timed, &signalled}, Seconds(10));
  ExpectTimedOut(timed, 1.9, 4.0, Seconds(10));
  EXPECT_EQ(signalled.Finish(Seconds(10)), 143) << signalled.Errors();
  EXPECT_LE(signalled.ElapsedSeconds(), 3.0);
  EXPECT_EQ(signalled.Errors(), "");
}

}  // namespace
}  // namespace veldrin_host_test
