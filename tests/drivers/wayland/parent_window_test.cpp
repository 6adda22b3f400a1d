// A dialog that belongs to a window of another client on a Wayland
// compositor, through the handle that client exported, as a GUI host ties it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/drivers/wayland/sway_session.h"

namespace wayland_test {
namespace {

class WaylandParent : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"sway", "swaymsg"})
      if (!ProgramInstalled(program)) GTEST_SKIP() << program << " is not installed";
    std::string why;
    ASSERT_TRUE(session_.Start(why)) << why;
    host_ = std::make_unique<Client>(session_, std::vector<std::string>{VELDRIN_HOST_WINDOW_TOOL});
    auto handle = host_->ReadLine();
    ASSERT_TRUE(handle && !handle->empty()) << host_->Finish(0) << host_->Errors();
    handle_ = *handle;
  }
  void TearDown() override {
    if (host_) host_->Finish(2000);
  }

  SwaySession session_;
  std::unique_ptr<Client> host_;
  std::string handle_;
};

// sway's tree names no parent: a dialog tied to its parent floats over it on
// its workspace, and the import itself is what the compositor checks.
TEST_F(WaylandParent, TheDialogOpensOverTheHostWindow) {
  const auto host = ViewOf(session_, host_->Pid());
  ASSERT_TRUE(host);
  Client command(session_, {VELDRIN_COMMAND_PATH, "calendar", "--date", "2026-12-22", "--attach", "wayland:" + handle_});
  const auto view = ViewOf(session_, command.Pid());
  ASSERT_TRUE(view) << command.Finish(0) << command.Errors();
  EXPECT_EQ(view->appId, "veldrin");
  const std::string tree = session_.Swaymsg("-t get_tree").value_or("");
  const auto dialog = tree.find("\"app_id\": \"veldrin\"");
  ASSERT_NE(dialog, std::string::npos) << tree;
  EXPECT_NE(tree.rfind("\"type\": \"floating_con\"", dialog), std::string::npos) << tree;
  // Over the host's window, which fills the workspace.
  EXPECT_GE(view->x, host->x);
  EXPECT_LE(view->x + view->width, host->x + host->width);
  command.Finish(0);
  EXPECT_EQ(command.Errors(), "");
}

TEST_F(WaylandParent, AHandleThatCannotBeImportedIsOneLineAndNoDialog) {
  struct Case {
    std::string parent, says;
  };
  const Case cases[] = {
      {"wayland:no-such-handle",
       "veldrin: the parent window \"wayland:no-such-handle\" cannot be imported: the Wayland compositor at "},
      {"0x1e00004", "veldrin: the parent window 0x1E00004 (given as \"0x1e00004\") is an X11 window, but the dialog is "
                    "shown on the Wayland compositor at "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parent);
    Client command(session_, {VELDRIN_COMMAND_PATH, "calendar", "--attach", c.parent, "--timeout", "5"});
    EXPECT_EQ(command.Finish(), 2);
    EXPECT_EQ(command.Errors().rfind(c.says, 0), 0u) << command.Errors();
    EXPECT_EQ(std::count(command.Errors().begin(), command.Errors().end(), '\n'), 1) << command.Errors();
    for (const View& view : Views(session_)) EXPECT_NE(view.appId, "veldrin") << "a dialog opened";
  }
}

}  // namespace
}  // namespace wayland_test
