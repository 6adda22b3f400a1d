// An XDG_RUNTIME_DIR that cannot hold a compositor's socket, beside an X
// display: the dialog opens on X11 and nothing is said.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "tests/drivers/screen/shared_xvfb.h"
#include "tests/drivers/screen/xvfb_session.h"

namespace screen_test {
namespace {

// A listening socket that no compositor serves, at a path relative to the
// working directory.
class StraySocket {
 public:
  explicit StraySocket(const std::filesystem::path& path) : path_(path) {
    std::filesystem::create_directories(path.parent_path());
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
             listen(fd_, 1) == 0;
  }
  ~StraySocket() {
    if (fd_ >= 0) close(fd_);
    std::filesystem::remove_all(path_.parent_path());
  }
  bool Bound() const { return bound_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool bound_ = false;
};

class RuntimeDir : public SharedXvfbTest {};

TEST_F(RuntimeDir, ARelativeOrMissingRuntimeDirLeavesTheDialogToX11InSilence) {
  const std::string relative = "veldrin-runtime-" + std::to_string(getpid());
  StraySocket socket(std::filesystem::current_path() / relative / "wayland-0");
  ASSERT_TRUE(socket.Bound());
  const std::vector<std::vector<std::string>> environments = {
      {"WAYLAND_DISPLAY=wayland-1", "XDG_RUNTIME_DIR=" + relative},
      {"XDG_RUNTIME_DIR=" + relative},  // its wayland-0 is found only relative to here
      {"WAYLAND_DISPLAY=wayland-1", "XDG_RUNTIME_DIR="},
  };
  for (const auto& environment : environments) {
    SCOPED_TRACE(environment.back());
    RunningCommand command(*session_, {VELDRIN_COMMAND_PATH, "calendar", "--date", "2026-12-22", "--scale", "1"},
                           environment);
    ASSERT_NE(FocusedWindow(*session_, "Calendar", command.Pid()), 0u) << "no window on X11";
    ASSERT_TRUE(session_->Xdotool("key Return"));
    EXPECT_EQ(command.Finish(), 0);
    EXPECT_EQ(command.Output(), "2026-12-22\n");
    EXPECT_EQ(command.Errors(), "");
  }
}

}  // namespace
}  // namespace screen_test
