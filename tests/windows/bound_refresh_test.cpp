// A refresh shows what the bound variables hold now, however they changed.
#include <functional>

#include "runtime/windows/input.h"
#include "runtime/services/pictures.h"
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


// A picture and a value changed together are both used, and the new picture
// serves the next value.
TEST_F(WindowTest, APictureChangedWithItsValueIsReadAgain) {
  Window& window = OpenTest();
  Control& spin = *FindControl(window, kYearSpin);
  for (const char* picture : {"d1", "n2", "@d9-", "s3", "n4"}) {
    spin.picture = picture;
    year += 1;
    EXPECT_TRUE(RefreshBoundControls(window)) << picture;
    EXPECT_EQ(ShownText(spin), FormatNumber(year, picture)) << picture;
    year += 1;
    RefreshBoundControls(window);
    EXPECT_EQ(ShownText(spin), FormatNumber(year, picture)) << picture;
  }
}

// Typing and the arrows change what a spin shows; a program that then puts the
// variable back to what the last refresh saw must see that value shown again.
TEST_F(WindowTest, AValueSetBackAfterInputIsShownAgain) {
  Window& window = OpenTest();
  const struct {
    const char* name;
    std::function<void()> input;
  } cases[] = {
      {"typed", [&] { InputTypeIntoSpin(window, kMonthSpin, "13"); }},
      {"arrow", [&] { InputSpinArrow(window, kMonthSpin, true); }},
  };
  for (const auto& c : cases) {
    month = 12;
    RefreshBoundControls(window);
    c.input();
    ASSERT_EQ(month, 13) << c.name;
    EXPECT_EQ(Shown(window, kMonthSpin), "13") << c.name;
    month = 12;
    EXPECT_TRUE(RefreshBoundControls(window)) << c.name;
    EXPECT_EQ(Shown(window, kMonthSpin), "12") << c.name;
  }
}

// Controls added after the open are refreshed like the others.
TEST_F(WindowTest, AControlAddedAfterTheOpenIsRefreshed) {
  Window& window = OpenTest();
  int32_t extra = 42;
  Control added;
  added.kind = ControlKind::BoundText;
  added.number = 900;
  added.picture = "n4";
  added.binding = Bind(extra);
  window.controls.push_back(added);
  EXPECT_TRUE(RefreshBoundControls(window));
  EXPECT_EQ(ShownText(window.controls.back()), "42");
  year = 1999;
  extra = 7;
  EXPECT_TRUE(RefreshBoundControls(window));
  EXPECT_EQ(ShownText(window.controls.back()), "7");
  EXPECT_EQ(Shown(window, kYearSpin), "1999");
}

}  // namespace
}  // namespace cwrun::testing
