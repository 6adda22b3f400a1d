#pragma once
// The fixture of the Wayland window tests: a private headless sway whose seat
// has a keyboard and a pointer from before the dialog starts, driven by the
// input tool.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/drivers/wayland/sway_session.h"

namespace wayland_test {

class SwayWithInput : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"sway", "swaymsg", "grim", "python3"})
      if (!ProgramInstalled(program)) GTEST_SKIP() << program << " is not installed";
    std::string why;
    ASSERT_TRUE(session_.Start(why)) << why;
    input_ = std::make_unique<Client>(session_, std::vector<std::string>{VELDRIN_WAYLAND_INPUT_TOOL, "1024", "768"});
    ASSERT_EQ(input_->ReadLine(), "ready");
    // The compositor draws the cursor into its screenshots: it waits in a corner.
    Input("move 1023 767");
  }
  void TearDown() override {
    if (input_) input_->Finish(2000);
  }

  void Input(const std::string& command) { ASSERT_EQ(input_->Ask(command), "ok") << command; }
  // Waits until the compositor has drawn the window's frame.
  static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

  SwaySession session_;
  std::unique_ptr<Client> input_;
};

}  // namespace wayland_test
