/*
 * Checks that the hand-over service keeps one text, the latest, and passes each new text to a
 * callback when one is set. The kept text and the callback live outside the tests and are shared
 * by them, so the fixture resets both before and after each test.
 */
#include "runtime/services/handover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cwrun {
namespace {

class HandOver : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHandOverCallback(nullptr);
    ClearHandedOverText();
  }
  void TearDown() override { SetUp(); }
};

TEST_F(HandOver, KeepsTheLastText) {
  EXPECT_FALSE(LastHandedOverText());
  HandOverText("Dec 5, 2026");
  HandOverText("Dec 12, 2026");
  EXPECT_EQ(LastHandedOverText(), "Dec 12, 2026");
  ClearHandedOverText();
  EXPECT_FALSE(LastHandedOverText());
}

TEST_F(HandOver, AnEmptyTextIsStillAHandOver) {
  HandOverText("");
  ASSERT_TRUE(LastHandedOverText());
  EXPECT_EQ(*LastHandedOverText(), "");
}

TEST_F(HandOver, TheCallbackSeesEveryTextAfterItIsKept) {
  std::vector<std::string> seen;
  std::vector<std::string> keptAtCall;
  SetHandOverCallback([&](std::string_view text) {
    seen.emplace_back(text);
    keptAtCall.push_back(LastHandedOverText().value_or("(none)"));
  });
  HandOverText("one");
  // The explicit length of 9 carries the zero byte and "three" along; a plain literal would end at
  // "two".
  HandOverText(std::string_view("two\0three", 9));
  EXPECT_EQ(seen, (std::vector<std::string>{"one", std::string("two\0three", 9)}));
  EXPECT_EQ(keptAtCall, seen);
  SetHandOverCallback(nullptr);
  HandOverText("three");
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(LastHandedOverText(), "three");
}

TEST_F(HandOver, ACallbackMayReplaceItself) {
  int calls = 0;
  SetHandOverCallback([&](std::string_view) {
    ++calls;
    // The callback is cleared while it runs, so the second text is kept but not reported.
    SetHandOverCallback(nullptr);
  });
  HandOverText("a");
  HandOverText("b");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(LastHandedOverText(), "b");
}

}  // namespace
}  // namespace cwrun
