// A refresh shows what the bound variables hold now, however they changed.
#include "runtime/pictures.h"
#include "test_window.h"

namespace cwrun::testing {
namespace {

std::string Shown(const Window& window, ControlNumber number) {
  return std::string(TrimTrailing(ShownText(*FindControl(window, number))));
}

TEST_F(WindowTest, AValueChangedInPlaceIsRefreshed) {
  Window& window = OpenTest();
  EXPECT_FALSE(RefreshBoundControls(window));  // nothing changed since the open
  const uint64_t before = window.revision;
  year = 1999;
  day.chars[0] = '7';
  EXPECT_TRUE(RefreshBoundControls(window));
  EXPECT_EQ(window.revision, before + 1);
  EXPECT_EQ(Shown(window, kYearSpin), "1999");
  EXPECT_EQ(Shown(window, kDayText), "7");
  EXPECT_FALSE(RefreshBoundControls(window));
  EXPECT_EQ(window.revision, before + 1);
  // Changed and changed back between refreshes: nothing to show.
  year = 2000;
  year = 1999;
  EXPECT_FALSE(RefreshBoundControls(window));
  // One byte past the shown characters of a text.
  caption.chars[15] = 'X';
  EXPECT_FALSE(RefreshBoundControls(window));  // "s15" shows fifteen characters
  EXPECT_EQ(Shown(window, kCaption), "September, 2026");
  caption.chars[0] = 'N';
  EXPECT_TRUE(RefreshBoundControls(window));
  EXPECT_EQ(Shown(window, kCaption), "Neptember, 2026");
}

TEST_F(WindowTest, ANewPictureIsShownAndKeptByLaterRefreshes) {
  Window& window = OpenTest();
  const Control& spin = *FindControl(window, kYearSpin);
  SetProperty(0, kYearSpin, kPropertyText, "d1");
  ASSERT_NE(FormatNumber(2026, "d1"), FormatNumber(2026, "n4"));
  EXPECT_EQ(ShownText(spin), FormatNumber(2026, "d1"));
  EXPECT_FALSE(RefreshBoundControls(window));
  EXPECT_EQ(ShownText(spin), FormatNumber(2026, "d1"));
  year = 80000;
  EXPECT_TRUE(RefreshBoundControls(window));
  EXPECT_EQ(ShownText(spin), FormatNumber(80000, "d1"));
  SetProperty(0, kYearSpin, kPropertyText, "n4");
  EXPECT_EQ(ShownText(spin), FormatNumber(80000, "n4"));
  year = 13;
  EXPECT_TRUE(RefreshBoundControls(window));
  EXPECT_EQ(Shown(window, kYearSpin), "13");
}

}  // namespace
}  // namespace cwrun::testing
