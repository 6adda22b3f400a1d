/*
 * Opens a test window, changes it and its controls through calls such as SetProperty, HideControl
 * and SelectControl, then checks the result by GetProperty, by the Window and Control fields, or
 * by the text a control shows. Window number 0 in these calls stands for the window that OpenTest
 * just opened, so a test has to open it first. Controls bound to variables keep their old text
 * until RedisplayAll, while property changes need no such call.
 */
#include "test_window.h"

namespace cwrun::testing {
namespace {

TEST_F(WindowTest, PropertiesAreSetAndReadAsTexts) {
  Window& window = OpenTest();
  struct Case {
    ControlNumber control;
    int32_t property;
    std::string value;
    // Differs from value where the text is normalised (" -3" reads back as "-3") or the write has
    // no effect.
    std::string readBack;
  };
  // The rows run in order on one window, so order matters: "twelve" reads back "12" only because
  // an earlier row stored 12 in the same property.
  const std::vector<Case> cases = {
      {0, kPropertyText, "My title", "My title"},
      {0, kPropertyText, "", ""},
      {0, kPropertyStatusText, "December 5, 2026", "December 5, 2026"},
      {kDayRegion, kPropertyX, "12", "12"},
      {kDayRegion, kPropertyY, " -3", "-3"},
      {kDayText, kPropertyTextColour, "329152", "329152"},
      {kDayRegion, kPropertyMarkColour, "255", "255"},
      {kDayRegion, kPropertyMarkColour, "-1", "-1"},
      {kYearSpin, kPropertyText, "@n2", "@n2"},
      {kLabel, kPropertyText, "Other", "Other"},
      {kDayRegion, kPropertyX, "twelve", "12"},  // not a number: ignored
      {kDayRegion, 0x7C99, "1", ""},             // unknown property
      {77, kPropertyX, "1", ""},                 // unknown control
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.control) + " 0x" + std::to_string(c.property) + " " + c.value);
    SetProperty(0, c.control, c.property, c.value);
    EXPECT_EQ(GetProperty(0, c.control, c.property), c.readBack);
    // Reading by the window's own reference must agree with reading through 0.
    EXPECT_EQ(GetProperty(window.reference, c.control, c.property), c.readBack);
  }
  EXPECT_EQ(window.title, "");  // emptied, not removed
  EXPECT_EQ(FindControl(window, kDayRegion)->x, 12);
  EXPECT_EQ(GetProperty(99, 0, kPropertyText), "");  // unknown window
}

TEST_F(WindowTest, TheWindowsPlaceIsReadOneCoordinateEach) {
  Window& window = OpenTest();
  window.x = 30;
  window.y = 40;
  EXPECT_EQ(GetProperty(0, 0, kPropertyX), "30");
  EXPECT_EQ(GetProperty(0, 0, kPropertyY), "40");
  // A coordinate that was not given reads as empty text rather than as a number, and y still reads
  // "40".
  window.x = kNotGiven;
  EXPECT_EQ(GetProperty(0, 0, kPropertyX), "");
  EXPECT_EQ(GetProperty(0, 0, kPropertyY), "40");
}

TEST_F(WindowTest, NumbersTravelAsDecimalText) {
  Window& window = OpenTest();
  // The number is stored as if its decimal text had been passed: 0xFF arrives as 255.
  SetProperty(0, kDayRegion, kPropertyMarkColour, 0xFF);
  EXPECT_EQ(FindControl(window, kDayRegion)->markColour, 0xFF);
  SetProperty(0, kDayRegion, kPropertyY, int32_t{-7});
  EXPECT_EQ(GetProperty(0, kDayRegion, kPropertyY), "-7");
}

TEST_F(WindowTest, APictureChangeShowsAtOnce) {
  Window& window = OpenTest();
  // The new text acts as a picture for the control's value, and the shown text follows with no
  // RedisplayAll in between.
  SetProperty(0, kCaption, kPropertyText, "s3");
  EXPECT_EQ(TrimTrailing(ShownText(*FindControl(window, kCaption))), "Sep");
}

TEST_F(WindowTest, EveryVisibleChangeMovesTheRevision) {
  Window& window = OpenTest();
  // Order counts here too: unhide follows hide and enable follows disable, so both have a state to
  // undo.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"title", [] { SetProperty(0, 0, kPropertyText, "New"); }},
      {"status", [] { SetProperty(0, 0, kPropertyStatusText, "s"); }},
      {"colour", [] { SetProperty(0, kDayText, kPropertyTextColour, 0); }},
      {"hide", [] { HideControl(kDayText); }},
      {"unhide", [] { UnhideControl(kDayText); }},
      {"disable", [] { DisableControl(kDayRegion); }},
      {"enable", [] { EnableControl(kDayRegion); }},
      {"position", [] { SetControlPosition(kDayRegion, 1, 2, 10, 10); }},
      {"redisplay", [] { RedisplayAll(); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    // Read afresh for every entry, so one change cannot pass on the strength of an earlier one.
    const uint64_t before = window.revision;
    change();
    EXPECT_GT(window.revision, before);
  }
  // A write that is ignored must leave the revision exactly as it was.
  const uint64_t before = window.revision;
  SetProperty(0, kDayRegion, 0x7C99, "1");
  EXPECT_EQ(window.revision, before);
}

TEST_F(WindowTest, ControlOperationsChangeTheNamedControl) {
  Window& window = OpenTest();
  Control& marker = *FindControl(window, kThirdRegion);
  HideControl(kThirdRegion);
  EXPECT_FALSE(marker.visible);
  UnhideControl(kThirdRegion);
  EXPECT_TRUE(marker.visible);
  DisableControl(kThirdRegion);
  EXPECT_FALSE(marker.enabled);
  EnableControl(kThirdRegion);
  EXPECT_TRUE(marker.enabled);
  SetControlPosition(kThirdRegion, 4, 5, 10, 11);
  // Compared as one vector, so a failure prints all four values together.
  EXPECT_EQ(std::vector<int32_t>({marker.x, marker.y, marker.width, marker.height}),
            std::vector<int32_t>({4, 5, 10, 11}));
  HideControl(0);  // the window itself and unknown controls are left alone
  HideControl(123);

  SelectControl(kToday);
  EXPECT_EQ(window.focus, kToday);
  SelectControl(kDayRegion);  // a region cannot take the focus
  EXPECT_EQ(window.focus, kToday);
  DisableControl(kToday);
  EXPECT_EQ(window.focus, kYearSpin);  // the focus goes back to the first that can take it
}

TEST_F(WindowTest, RedisplayAllShowsChangedVariablesAtOnce) {
  Window& window = OpenTest();
  // Assigning the variables alone does not touch the window; the year control still shows 2026
  // until the redisplay.
  year = 1999;
  day = "17";
  EXPECT_EQ(TrimTrailing(ShownText(*FindControl(window, kYearSpin))), "2026");  // not refreshed yet
  RedisplayAll();
  EXPECT_EQ(TrimTrailing(ShownText(*FindControl(window, kYearSpin))), "1999");
  EXPECT_EQ(TrimTrailing(ShownText(*FindControl(window, kDayText))), "17");
}

}  // namespace
}  // namespace cwrun::testing
