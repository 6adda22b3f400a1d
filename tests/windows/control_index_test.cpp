// Controls are found by number through the window's index, and by search when
// the index cannot answer.
#include "test_window.h"

namespace cwrun::testing {
namespace {

Control Numbered(ControlNumber number, int32_t x) {
  Control control;
  control.kind = ControlKind::Region;
  control.number = number;
  control.x = x;
  return control;
}

TEST_F(WindowTest, IndexedControlsAreMovedAndHiddenByNumber) {
  Window& window = OpenTest();
  ASSERT_EQ(window.indexedControls, window.controls.size());
  SetControlPosition(kThirdRegion, 70, 71, 5, 6);
  const Control& third = *FindControl(window, kThirdRegion);
  EXPECT_EQ(third.number, kThirdRegion);
  EXPECT_EQ(third.x, 70);
  EXPECT_EQ(third.y, 71);
  HideControl(kUpperRegion);
  EXPECT_FALSE(FindControl(window, kUpperRegion)->visible);
  EXPECT_TRUE(FindControl(window, kLowerRegion)->visible);
  SetProperty(0, kLabel, kPropertyX, 12);
  EXPECT_EQ(GetProperty(0, kLabel, kPropertyX), "12");
  EXPECT_EQ(FindControl(window, kLabel)->kind, ControlKind::Text);
  // Numbers no control has, inside and beyond the index.
  for (ControlNumber missing : {ControlNumber{2}, ControlNumber{29}, ControlNumber{31}, ControlNumber{5000},
                                ControlNumber{-3}})
    EXPECT_EQ(FindControl(window, missing), nullptr) << missing;
  EXPECT_EQ(GetProperty(0, 29, kPropertyX), "");
}

TEST(ControlIndexTest, TheFirstControlOfANumberIsFound) {
  Window window;
  window.controls = {Numbered(4, 1), Numbered(7, 2), Numbered(4, 3), Numbered(2000, 4), Numbered(-5, 5)};
  EXPECT_EQ(FindControl(window, 4)->x, 1);  // searched: the window was never indexed
  IndexControls(window);
  EXPECT_EQ(FindControl(window, 4)->x, 1);
  EXPECT_EQ(FindControl(window, 7)->x, 2);
  EXPECT_EQ(FindControl(window, 2000)->x, 4);  // too large for the index: searched
  EXPECT_EQ(FindControl(window, -5)->x, 5);
  EXPECT_EQ(FindControl(window, 0), nullptr);
  EXPECT_EQ(FindControl(window, 5), nullptr);
}

TEST(ControlIndexTest, ControlsAddedOrRemovedAfterTheIndexAreStillFound) {
  Window window;
  window.controls = {Numbered(1, 1), Numbered(3, 3)};
  IndexControls(window);
  window.controls.push_back(Numbered(2, 2));
  window.controls.push_back(Numbered(9, 9));
  ASSERT_NE(FindControl(window, 2), nullptr);
  EXPECT_EQ(FindControl(window, 2)->x, 2);
  ASSERT_NE(FindControl(window, 9), nullptr);
  EXPECT_EQ(FindControl(window, 9)->x, 9);
  window.controls.erase(window.controls.begin());
  EXPECT_EQ(FindControl(window, 1), nullptr);
  EXPECT_EQ(FindControl(window, 3)->x, 3);
  // A window with no controls at all.
  Window empty;
  IndexControls(empty);
  EXPECT_EQ(FindControl(empty, 1), nullptr);
}

}  // namespace
}  // namespace cwrun::testing
