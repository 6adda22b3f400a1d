#pragma once
// A private headless sway for tests of the Wayland window, with no X server,
// and the programs that run on it: the veldrin command, the input tool, grim.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wayland_test {

bool ProgramInstalled(const std::string& name);

class SwaySession {
 public:
  SwaySession() = default;
  ~SwaySession();
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  // Starts sway on the headless back end with one 1024 by 768 output. sway
  // refuses to run as root, so as root it runs as a system user of the tests
  // (made when missing). False, with the reason, when it does not come up.
  bool Start(std::string& why);
  // Ends the compositor, as when a session ends under its clients.
  void Stop();
  // Stops the compositor with SIGSTOP, as a hung one: it takes connections
  // and answers none. Stop() continues it before it ends it.
  void Pause();
  // The compositor's socket, as an absolute path for WAYLAND_DISPLAY.
  const std::string& Socket() const { return socket_; }

  // swaymsg's standard output, or nullopt when it fails.
  std::optional<std::string> Swaymsg(const std::string& arguments) const;
  // A screenshot of a part of the layout (logical pixels) at the output's scale.
  bool Screenshot(int x, int y, int width, int height, const std::string& path) const;

 private:
  pid_t compositor_ = -1;
  std::string runtimeDir_, socket_, ipcSocket_;
};

// A program run on the session's compositor, with WAYLAND_DISPLAY naming it
// and no DISPLAY, standard output and standard error captured apart.
// `environment` ("NAME=value") comes over that; "NAME=" leaves NAME empty.
class Client {
 public:
  Client(const SwaySession& session, const std::vector<std::string>& arguments,
         const std::vector<std::string>& environment = {});
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  pid_t Pid() const { return pid_; }
  // Writes a line to the program's standard input and reads one line back;
  // nullopt when the program is gone or says nothing for 10 s.
  std::optional<std::string> Ask(const std::string& line);
  std::optional<std::string> ReadLine();
  // Waits for the end (killing it after the timeout); the exit status, or -1.
  int Finish(int timeoutMs = 10000);
  const std::string& Output() const { return output_; }
  const std::string& Errors() const { return errors_; }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  std::string output_, errors_, pending_;
};

// A window as sway shows it.
struct View {
  pid_t pid = 0;
  std::string appId, border, title;
  int x = 0, y = 0, width = 0, height = 0;  // the content, in layout pixels
};
std::vector<View> Views(const SwaySession& session);
// Polls until a window of the process is shown and, when given, `settled`
// holds for it; after 10 s the last seen window, or nullopt when none came.
std::optional<View> ViewOf(const SwaySession& session, pid_t pid,
                           const std::function<bool(const View&)>& settled = nullptr);

}  // namespace wayland_test
