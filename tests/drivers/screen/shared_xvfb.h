/*
 * Starts one X server before a suite's first test and stops it after the last. Without the needed
 * programs each test is skipped; if the server fails to start, each test fails with the stored
 * reason.
 */
#pragma once
// A test suite whose tests share one private X server, started once.
#include <gtest/gtest.h>

#include <string>

#include "tests/drivers/screen/xvfb_session.h"

namespace screen_test {

class SharedXvfbTest : public ::testing::Test {
 protected:
  static bool Installed() { return ProgramInstalled("Xvfb") && ProgramInstalled("xdotool"); }
  static void SetUpTestSuite() {
    if (!Installed()) return;
    session_ = new XvfbSession;
    if (!session_->Start(startFailure_)) {
      delete session_;
      session_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }
  void SetUp() override {
    if (!Installed()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_NE(session_, nullptr) << startFailure_;
  }

  // Derived suites share this pointer, so teardown resets it to null.
  static inline XvfbSession* session_ = nullptr;
  static inline std::string startFailure_;
};

}  // namespace screen_test
