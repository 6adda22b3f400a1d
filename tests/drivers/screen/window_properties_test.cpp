// What the X window tells window managers of itself, what it shows, and how
// it answers them, read from the server as other clients read it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/drivers/screen/x_client.h"
#include "tests/drivers/screen/shared_xvfb.h"
#include "tests/drivers/screen/xvfb_session.h"
#include "tests/support/png_file.h"

namespace screen_test {
namespace {

// Starts the dialog on the shared server and compares what other X clients can learn of its window
// with what is expected. Properties are read as xprop's printed text, so the expected strings
// follow that tool's wording. Pixels and the ping go through a separate X connection of the test's
// own. Each run ends with Escape and status 1; the snapshot comparison depends on that order, as
// the file is there to read only after the exit.
class WindowProperties : public SharedXvfbTest {
 protected:

  std::unique_ptr<RunningCommand> Start(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), VELDRIN_COMMAND_PATH);
    return std::make_unique<RunningCommand>(*session_, arguments);
  }

  std::string Properties(unsigned long window, const std::string& names) {
    // If xprop fails the text is empty, so the searches in the tests fail there instead of
    // stopping on a missing value.
    return session_->Tool("xprop -id " + std::to_string(window) + " " + names).value_or("");
  }

};

TEST_F(WindowProperties, BothWindowsAreFixedSizeDialogsThatAskToBeClosed) {
  for (const char* dialog : {"calendar", "calendar1"}) {
    SCOPED_TRACE(dialog);
    auto command = Start({dialog, "--date", "2026-12-22", "--scale", "1"});
    const unsigned long window = FocusedWindow(*session_, "", command->Pid());
    ASSERT_NE(window, 0u);
    const std::string shown = Properties(window, "_NET_WM_WINDOW_TYPE WM_PROTOCOLS WM_CLASS _NET_WM_PID");
    EXPECT_NE(shown.find("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("WM_PROTOCOLS(ATOM): protocols  WM_DELETE_WINDOW, _NET_WM_PING\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("WM_CLASS(STRING) = \"veldrin\", \"Veldrin\"\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("_NET_WM_PID(CARDINAL) = " + std::to_string(command->Pid()) + "\n"), std::string::npos) << shown;
    const auto geometry = WindowGeometry(*session_, window);
    ASSERT_TRUE(geometry);
    // Equal minimum and maximum sizes are how an X client tells window managers that it cannot be
    // resized, so both hints are compared with the window's actual size.
    const std::string size = std::to_string(geometry->width) + " by " + std::to_string(geometry->height);
    const std::string hints = Properties(window, "WM_NORMAL_HINTS");
    EXPECT_NE(hints.find("program specified minimum size: " + size), std::string::npos) << hints;
    EXPECT_NE(hints.find("program specified maximum size: " + size), std::string::npos) << hints;
    ASSERT_TRUE(session_->Xdotool("key Escape"));
    EXPECT_EQ(command->Finish(), 1);
  }
}

TEST_F(WindowProperties, TheCalendarWindowCarriesItsIcon) {
  auto command = Start({"calendar", "--date", "2026-12-22", "--scale", "1"});
  const unsigned long window = FocusedWindow(*session_, "Calendar", command->Pid());
  ASSERT_NE(window, 0u);
  const std::string icon = Properties(window, "_NET_WM_ICON");
  // The first two numbers are the width and the height of the image that follows.
  EXPECT_EQ(icon.rfind("_NET_WM_ICON(CARDINAL) = \tIcon (32 x 32):", 0), 0u) << icon.substr(0, 200);
  ASSERT_TRUE(session_->Xdotool("key Escape"));
  EXPECT_EQ(command->Finish(), 1);
}

TEST_F(WindowProperties, APingIsAnswered) {
  auto command = Start({"calendar", "--date", "2026-12-22", "--scale", "1"});
  const unsigned long window = FocusedWindow(*session_, "Calendar", command->Pid());
  ASSERT_NE(window, 0u);
  // The wait may last up to 3000 ms but ends as soon as the answer comes.
  EXPECT_TRUE(PingAnswered(session_->Display(), window, 3000));
  ASSERT_TRUE(session_->Xdotool("key Escape"));
  EXPECT_EQ(command->Finish(), 1);
}

// The window shows exactly the frame the renderer drew: the snapshot written
// when it closes, at both scales and in both dialogs.
// What the server shows in the window is the snapshot of the same state.
// `runner`: what the command is started under.
void ExpectTheWindowShowsItsSnapshot(const XvfbSession& session, const std::vector<std::string>& runner = {}) {
  for (const char* dialog : {"calendar", "calendar1"}) {
    for (const char* scale : {"1", "2"}) {
      SCOPED_TRACE(std::string(dialog) + " at scale " + scale);
      const std::filesystem::path snapshot = std::filesystem::temp_directory_path() /
                                             ("veldrin-shown-" + std::to_string(getpid()) + ".png");
      std::filesystem::remove(snapshot);
      std::vector<std::string> arguments = runner;
      for (const std::string& argument : {std::string(VELDRIN_COMMAND_PATH), std::string(dialog), std::string("--date"),
                                          std::string("2026-12-22"), std::string("--scale"), std::string(scale),
                                          std::string("--snapshot"), snapshot.string()})
        arguments.push_back(argument);
      RunningCommand command(session, arguments);
      const unsigned long window = FocusedWindow(session, "", command.Pid());
      ASSERT_NE(window, 0u);
      const cwrun::PixelBuffer shown = WindowPixels(session.Display(), window);
      ASSERT_TRUE(session.Xdotool("key Escape"));
      EXPECT_EQ(command.Finish(), 1);
      const cwrun::PixelBuffer drawn = ReadPng(snapshot.string());
      std::filesystem::remove(snapshot);
      ASSERT_GT(drawn.width, 0);
      EXPECT_EQ(shown.width, drawn.width);
      EXPECT_EQ(shown.height, drawn.height);
      EXPECT_TRUE(shown.pixels == drawn.pixels) << "the window differs from the snapshot";
    }
  }
}

TEST_F(WindowProperties, TheWindowShowsTheRenderedFrame) { ExpectTheWindowShowsItsSnapshot(*session_); }

// A server without shared memory is sent the frame in plain requests.
TEST_F(WindowProperties, WithoutSharedMemoryTheWindowShowsTheRenderedFrame) {
  // A server of its own, because the setting is made at start and the shared one is already
  // running.
  XvfbSession plain;
  std::string why;
  XvfbScreen screen;
  screen.sharedMemory = false;
  ASSERT_TRUE(plain.Start(why, screen)) << why;
  const std::optional<std::string> extensions = plain.Tool("xdpyinfo -queryExtensions");
  ASSERT_TRUE(extensions);
  // Makes sure of the premise: if the extension were still offered, the comparison below could
  // pass without the plain requests ever being used.
  ASSERT_EQ(extensions->find("MIT-SHM"), std::string::npos) << "the server still offers shared memory";
  ExpectTheWindowShowsItsSnapshot(plain);
}

// A server that offers shared memory but cannot attach the command's segment
// (the command runs in IPC namespace of its own) gets the frame drawn there in
// plain requests.
TEST_F(WindowProperties, ASegmentTheServerCannotAttachStillShowsTheRenderedFrame) {
  if (std::system("unshare --ipc true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no IPC namespace of its own can be made here";
  ExpectTheWindowShowsItsSnapshot(*session_, {"unshare", "--ipc"});
}

}  // namespace
}  // namespace screen_test
