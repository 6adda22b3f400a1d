#pragma once
// A private X server for tests of the real window, and the programs that run
// on it: the veldrin command, xdotool, and a close request as a window manager
// sends it.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace screen_test {

bool ProgramInstalled(const std::string& name);

// The screen the server makes.
struct XvfbScreen {
  int width = 1024, height = 768;
  int dpi = 96;
  bool sharedMemory = true;  // false: the server offers no MIT-SHM
};

class XvfbSession {
 public:
  XvfbSession() = default;
  ~XvfbSession();
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;

  // Starts Xvfb on a free display; false (with the reason) when it does not come up.
  bool Start(std::string& why, const XvfbScreen& screen = {});
  const std::string& Display() const { return display_; }
  // Ends the server, as when a display goes away under its clients.
  void Stop();

  // xdotool's standard output, or nullopt when it fails.
  std::optional<std::string> Xdotool(const std::string& arguments) const;
  // A program of the X tools (xprop, say) run on the display in a UTF-8
  // locale: its standard output, or nullopt when it fails.
  std::optional<std::string> Tool(const std::string& commandLine) const;
  // Merges resource lines into the root window's RESOURCE_MANAGER, as xrdb does.
  bool LoadResources(const std::string& lines) const;
  // Sends WM_DELETE_WINDOW, as a window manager's close box does.
  bool RequestClose(unsigned long window) const;

 private:
  pid_t server_ = -1;
  std::string display_;
};

// A program running on the session's display, its standard output and error captured.
class RunningCommand {
 public:
  // The environment is the test's, without its display and scale variables,
  // plus `environment` ("NAME=value" entries).
  RunningCommand(const XvfbSession& session, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {});
  ~RunningCommand();
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;

  pid_t Pid() const { return pid_; }
  // Waits for the end (killing it after the timeout); the exit status, or -1.
  int Finish(int timeoutMs = 10000);
  const std::string& Output() const { return output_; }
  const std::string& Errors() const { return errors_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::string output_, errors_;
};

// Polls every 20 ms for a window by its name (or of the process when the name
// is empty) until it is shown and has the keyboard focus; 0 when it never does.
unsigned long FocusedWindow(const XvfbSession& session, const std::string& name, pid_t pid);

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};
std::optional<Geometry> WindowGeometry(const XvfbSession& session, unsigned long window);

}  // namespace screen_test
