/*
 * Checks how mouse, wheel and keyboard input turns into events on an open window and into changes
 * of the variables bound to it. Some tests call the input functions directly and then look at the
 * controls and at window.loop.pending, where raised events wait. The table-driven test hands a
 * script to RunScript and compares the whole list of events, then the year and month. Those two
 * belong to the fixture and are the storage behind the two spins, so a test can set them
 * beforehand and read them afterwards. Digits being typed stay in the control until some later
 * input accepts them into the variable.
 */
#include "test_window.h"

namespace cwrun::testing {
namespace {

TEST_F(WindowTest, HitTestFindsTheTopmostControlThatTakesClicks) {
  Window& window = OpenTest();
  // This has to come before the lookups: the point (38, 34) lies in this region and is expected to
  // hit nothing only because the region is disabled.
  DisableControl(kThirdRegion);
  struct Case {
    double x, y;
    ControlNumber expected;  // 0: nothing
  };
  // The day region starts at (10, 30), which counts as inside, while (18, 38) counts as outside.
  // At (20, 55) two regions overlap and the one later in the window's chain wins, so changing the
  // order of the controls changes what a click reaches.
  const std::vector<Case> cases = {
      {14, 34, kDayRegion},    // the day text's centre reaches the region above it
      {10, 30, kDayRegion},    // top-left corner is inside
      {18, 38, 0},             // right and bottom edges are outside
      {26, 34, 0},             // hidden region
      {38, 34, 0},             // disabled region
      {12, 47, kLowerRegion},
      {20, 55, kUpperRegion},  // the later of two overlapping regions
      {20, 0, 0},              // a bound text takes no clicks
      {72, 55, kOk},
      {75, 16, kYearSpin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const Control* hit = HitTest(window, c.x, c.y);
    // A miss comes back as a null pointer. It is turned into 0, which no findable control has as
    // its number, so hits and misses compare in one line.
    EXPECT_EQ(hit == nullptr ? 0 : hit->number, c.expected);
  }
}

// One row of the script table. The rows fill the fields by position, so a new field belongs at the
// end with a default, and a row that needs prepare must spell out all four year and month values
// before it.
struct InputCase {
  // Becomes the last part of the GoogleTest name, so it must be unique in the table and made of
  // letters and digits, without blanks or punctuation.
  const char* name;
  std::string script;
  // Keys registered with AlertKey before the input. Such a key reaches the program as a
  // key-pressed event and loses its usual effect: an alerted Up does not step the spin, and an
  // alerted Enter does not press OK.
  std::vector<KeyCode> alerted;
  std::vector<Seen> events;  // after the opening event, before the final close request
  // The values expected after the script. The defaults equal the start values below, so a row that
  // leaves them out also checks that the input changed nothing.
  int32_t year = 2026, month = 12;
  // The values stored before the window opens. They may lie outside the spin's range, such as year
  // 2150 or month -3, to check how a step brings them back.
  int32_t startYear = 2026, startMonth = 12;
  // Extra setup for one row, such as disabling a control. It may stay empty, and the test checks
  // for that because calling an empty std::function throws.
  std::function<void()> prepare = {};
};

// GoogleTest would print the case as its raw bytes, in every test's name too.
void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

class InputTest : public WindowTest, public ::testing::WithParamInterface<InputCase> {};

// Runs one row from start to end. Events are compared as a complete list, so an extra event fails
// the row just as a missing or misplaced one does.
TEST_P(InputTest, RaisesTheEventsInOrder) {
  const InputCase& c = GetParam();
  // The bound variables get their start values before RunScript is called, because the first event
  // it reports is already the opening of the window.
  year = c.startYear;
  month = c.startMonth;
  // Alerts and preparation go in as a callback instead of running here, since at this point the
  // row's window is not open yet.
  auto seen = RunScript(c.script, [&] {
    for (KeyCode key : c.alerted) AlertKey(key);
    if (c.prepare) c.prepare();
  });
  // This must be an ASSERT: with an empty list, front() and begin() + 1 below would be undefined
  // behaviour.
  ASSERT_GE(seen.size(), 1u);
  EXPECT_EQ(seen.front(), kOpened);
  std::vector<Seen> expected = c.events;
  // Rows leave out the close request that ends a script. For "key Enter" the row lists only the OK
  // event and the test expects two entries. When the row already ends in a close or shutdown event
  // nothing is added, so "key Esc; click 6" expects a single event and thereby checks that the
  // click after it raises none.
  if (expected.empty() || (expected.back().code != kEventCloseWindow && expected.back().code != kEventCloseDown))
    expected.push_back(kCloseRequest);  // the end of the script
  // The opening event was checked above, so the comparison starts at the second one.
  EXPECT_EQ(std::vector<Seen>(seen.begin() + 1, seen.end()), expected);
  EXPECT_EQ(year, c.year);
  EXPECT_EQ(month, c.month);
}

// An accepted event carries the control's number in both middle places. The key-pressed and
// new-selection events in the table have 0 in the third place instead.
const Seen kClickDay{kEventAccepted, kDayRegion, kDayRegion, kKeyMouseLeft};
// The event of the default button, expected when Enter is pressed while a spin has the focus.
const Seen kOkByEnter{kEventAccepted, kOk, kOk, kKeyEnter};
// From the year spin, where the focus starts: the month spin, OK, Today, Close.
const std::string kTabToToday = "key Tab; key Tab; key Tab; ";
// Must stay below kTabToToday. Both strings are initialized at run time, in their order of
// definition within the file, and this one reads the other.
const std::string kTabToClose = kTabToToday + "key Tab; ";

// In the scripts 3 is the year spin, 5 the month spin, 21 Today and 22 Close. The year runs from
// 1802 to 2099 in steps of -1, so Up takes 2026 to 2025; the month runs from 0 to 13. A step that
// cannot change the value raises no event: MonthReachesThirteen presses up twice from 12 and
// expects one event, for 12 to 13. Typed values are clamped when accepted, so 1700 becomes 1802.
// When typing is accepted by a step, the accepted event comes first: 2030 typed, then Up, ends at
// 2029.
INSTANTIATE_TEST_SUITE_P(
    Input, InputTest,
    ::testing::Values(
        InputCase{"ClickReachesTheRegionAboveTheText", "click 6", {}, {kClickDay}},
        InputCase{"DoubleClick", "dblclick 7", {}, {kClickDay, {kEventAccepted, kDayRegion, kDayRegion, kKeyDoubleClick}}},
        InputCase{"ClickOnAHiddenRegion", "click 8", {}, {}},
        InputCase{"ClickOnADisabledRegion", "click 9", {}, {}, 2026, 12, 2026, 12, [] { DisableControl(kThirdRegion); }},
        InputCase{"ClickAtAPoint", "click @20,55", {}, {{kEventAccepted, kUpperRegion, kUpperRegion, kKeyMouseLeft}}},
        InputCase{"ClickOnAButton", "click 22", {}, {{kEventAccepted, kClose, kClose, kKeyMouseLeft}}},
        InputCase{"EnterPressesTheDefaultButton", "key Enter", {}, {kOkByEnter}},
        InputCase{"EnterAcceptsATypedValueFirst", "key 1; key 9; key 9; key 5; key Enter", {},
                  {{kEventAccepted, kYearSpin, kYearSpin, kKeyEnter}, kOkByEnter}, 1995},
        InputCase{"DigitsStopAtThePictureWidth", "key Tab; key 1; key 1; key 7; key Enter", {},
                  {{kEventAccepted, kMonthSpin, kMonthSpin, kKeyEnter}, kOkByEnter}, 2026, 11},
        InputCase{"TabAcceptsATypedValue", "key 2; key 0; key 0; key 0; key Tab", {},
                  {{kEventAccepted, kYearSpin, kYearSpin, kKeyTab}}, 2000},
        InputCase{"SpaceOnASpinPressesNothing", "key Space", {}, {}},
        InputCase{"SpacePressesTheFocusedButton", kTabToToday + "key Space", {}, {{kEventAccepted, kToday, kToday, kKeySpace}}},
        InputCase{"EnterPressesTheFocusedButtonNotTheDefault", kTabToToday + "key Enter", {},
                  {{kEventAccepted, kToday, kToday, kKeyEnter}}},
        InputCase{"EnterPressesAFocusedButtonWithoutAKey", kTabToClose + "key Enter", {},
                  {{kEventAccepted, kClose, kClose, kKeyEnter}}},
        InputCase{"AClickedButtonKeepsTheFocusForEnter", "click 22; key Enter", {},
                  {{kEventAccepted, kClose, kClose, kKeyMouseLeft}, {kEventAccepted, kClose, kClose, kKeyEnter}}},
        InputCase{"TabAcceptsTheTypedValueThenSpacePressesTheButton", "key 2; key 0; key 0; key 0; key Tab; key Tab; key Space", {},
                  {{kEventAccepted, kYearSpin, kYearSpin, kKeyTab}, {kEventAccepted, kOk, kOk, kKeySpace}}, 2000},
        InputCase{"AlertedSpaceGoesToTheProcedure", kTabToToday + "key Space", {kKeySpace},
                  {{kEventKeyPressed, kToday, 0, kKeySpace}}},
        InputCase{"ButtonKeyCode", "key Home", {}, {{kEventAccepted, kToday, kToday, kKeyHome}}},
        InputCase{"DisabledButtonIgnoresItsKey", "key Home; click 21", {}, {}, 2026, 12, 2026, 12,
                  [] { DisableControl(kToday); }},
        InputCase{"AlertedKeys", "key PageUp; key Ctrl+PageUp; key Ctrl+PageDown", {kKeyPageUp, 0x221},
                  {{kEventKeyPressed, kYearSpin, 0, kKeyPageUp}, {kEventKeyPressed, kYearSpin, 0, 0x221}}},
        InputCase{"AlertTakesPrecedenceOverTheDefaultButton", "key Enter", {kKeyEnter},
                  {{kEventKeyPressed, kYearSpin, 0, kKeyEnter}}},
        InputCase{"AlertedUpDoesNotStepTheSpin", "key Up", {kKeyUp}, {{kEventKeyPressed, kYearSpin, 0, kKeyUp}}},
        InputCase{"UpOnAFocusedSpinPressesItsArrow", "key Up", {}, {{kEventNewSelection, kYearSpin, 0, kKeyUp}}, 2025},
        InputCase{"EscRequestsTheClose", "key Esc; click 6", {}, {{kEventCloseWindow, 0, 0, kKeyEscape}}},
        InputCase{"CloseBox", "close; click 6", {}, {kCloseRequest}},
        InputCase{"Shutdown", "shutdown; click 6", {}, {{kEventCloseDown, 0, 0, 0}}},
        InputCase{"StepMinusOneUpLowers", "spin 3 up", {}, {{kEventNewSelection, kYearSpin, 0, kKeyMouseLeft}}, 2025},
        InputCase{"StepMinusOneDownRaises", "spin 3 down", {}, {{kEventNewSelection, kYearSpin, 0, kKeyMouseLeft}}, 2027},
        InputCase{"LowestYearStopsTheUpArrow", "spin 3 up", {}, {}, 1802, 12, 1802, 12},
        InputCase{"HighestYearStopsTheDownArrow", "spin 3 down", {}, {}, 2099, 12, 2099, 12},
        InputCase{"YearAboveTheRangeComesBackToItsLimit", "spin 3 up", {}, {{kEventNewSelection, kYearSpin, 0, kKeyMouseLeft}}, 2099, 12, 2150, 12},
        // From outside the range only the arrow that points into it moves the
        // value, straight to the nearest limit; the year's step is -1, the month's 1.
        InputCase{"YearAboveTheRangeIgnoresTheArrowPointingAway", "spin 3 down", {}, {}, 2150, 12, 2150, 12},
        InputCase{"YearBelowTheRangeComesUpToItsLimit", "spin 3 down", {}, {{kEventNewSelection, kYearSpin, 0, kKeyMouseLeft}}, 1802, 12, 1700, 12},
        InputCase{"YearBelowTheRangeIgnoresTheArrowPointingAway", "spin 3 up", {}, {}, 1700, 12, 1700, 12},
        InputCase{"UpKeyBelowTheRangeIgnoresTheArrowPointingAway", "key Up", {}, {}, 1700, 12, 1700, 12},
        InputCase{"DownKeyBelowTheRangeComesUpToItsLimit", "key Down", {}, {{kEventNewSelection, kYearSpin, 0, kKeyDown}}, 1802, 12, 1700, 12},
        InputCase{"MonthAboveTheRangeComesBackToItsLimit", "spin 5 down", {}, {{kEventNewSelection, kMonthSpin, 0, kKeyMouseLeft}}, 2026, 13, 2026, 20},
        InputCase{"MonthAboveTheRangeIgnoresTheArrowPointingAway", "spin 5 up", {}, {}, 2026, 20, 2026, 20},
        InputCase{"MonthBelowTheRangeComesUpToItsLimit", "spin 5 up", {}, {{kEventNewSelection, kMonthSpin, 0, kKeyMouseLeft}}, 2026, 0, 2026, -3},
        InputCase{"MonthBelowTheRangeIgnoresTheArrowPointingAway", "spin 5 down", {}, {}, 2026, -3, 2026, -3},
        InputCase{"MonthReachesThirteen", "spin 5 up; spin 5 up", {}, {{kEventNewSelection, kMonthSpin, 0, kKeyMouseLeft}}, 2026, 13},
        InputCase{"MonthReachesZero", "spin 5 down; spin 5 down", {}, {{kEventNewSelection, kMonthSpin, 0, kKeyMouseLeft}}, 2026, 0, 2026, 1},
        // The year's step is -1: its upper arrow lowers the year.
        InputCase{"ClickOnTheUpperArrowPressesUp", "click @86,13", {}, {{kEventNewSelection, kYearSpin, 0, kKeyMouseLeft}}, 2025},
        InputCase{"ClickOnTheLowerArrowPressesDown", "click @86,19", {}, {{kEventNewSelection, kYearSpin, 0, kKeyMouseLeft}}, 2027},
        InputCase{"ClickOnTheSpinsTextStepsNothing", "click @70,13", {}, {}},
        InputCase{"WheelUpOverASpinPressesItsUpArrow", "wheel 3 up", {}, {{kEventNewSelection, kYearSpin, 0, kKeyMouseLeft}}, 2025},
        InputCase{"WheelDownOverASpinPressesItsDownArrow", "wheel @86,13 down", {},
                  {{kEventNewSelection, kYearSpin, 0, kKeyMouseLeft}}, 2027},
        InputCase{"WheelStopsAtTheSpinsLimit", "wheel 3 up", {}, {}, 1802, 12, 1802, 12},
        InputCase{"WheelElsewhereDoesNothing", "wheel 6 up; wheel 20 down; wheel @5,5 up", {}, {}},
        InputCase{"WheelOverADisabledSpinDoesNothing", "wheel 5 up", {}, {}, 2026, 12, 2026, 12,
                  [] { DisableControl(kMonthSpin); }},
        // The month spin turns; the focus stays on the year spin and Enter still presses OK.
        InputCase{"WheelMovesNoFocus", "wheel 5 up; key Enter", {},
                  {{kEventNewSelection, kMonthSpin, 0, kKeyMouseLeft}, kOkByEnter}, 2026, 13},
        InputCase{"ShiftTabFromTheFirstWrapsToTheLast", "key Shift+Tab; key Enter", {},
                  {{kEventAccepted, kClose, kClose, kKeyEnter}}},
        InputCase{"ShiftTabGoesBackOverTab", "key Tab; key Tab; key Shift+Tab; key Enter", {}, {kOkByEnter}},
        InputCase{"ShiftTabAcceptsATypedValue", "key Tab; key 7; key Shift+Tab", {},
                  {{kEventAccepted, kMonthSpin, kMonthSpin, kKeyTab}}, 2026, 7},
        // A typed value is accepted before a step, and the step goes from it.
        InputCase{"AnArrowKeyStepsFromATypedValue", "key 2; key 0; key 3; key 0; key Up", {},
                  {{kEventAccepted, kYearSpin, kYearSpin, kKeyUp}, {kEventNewSelection, kYearSpin, 0, kKeyUp}}, 2029},
        InputCase{"ASpinArrowStepsFromATypedValue", "key 2; key 0; key 3; key 0; spin 3 down", {},
                  {{kEventAccepted, kYearSpin, kYearSpin, kKeyMouseLeft},
                   {kEventNewSelection, kYearSpin, 0, kKeyMouseLeft}}, 2031},
        InputCase{"TheWheelStepsFromATypedValue", "key 2; key 0; key 3; key 0; wheel 3 up", {},
                  {{kEventAccepted, kYearSpin, kYearSpin, kKeyMouseLeft},
                   {kEventNewSelection, kYearSpin, 0, kKeyMouseLeft}}, 2029},
        InputCase{"TheWheelOverAnotherSpinAcceptsTheTypedValueFirst", "key 2; key 0; key 3; key 0; wheel 5 up", {},
                  {{kEventAccepted, kYearSpin, kYearSpin, kKeyMouseLeft},
                   {kEventNewSelection, kMonthSpin, 0, kKeyMouseLeft}}, 2030, 13},
        InputCase{"ATypedValueAtTheLimitIsAcceptedThoughTheStepStops", "key 1; key 8; key 0; key 2; key Up", {},
                  {{kEventAccepted, kYearSpin, kYearSpin, kKeyUp}}, 1802},
        InputCase{"AnAlertedKeyTakesATypedValueFirst", "key 2; key 0; key 3; key 0; key PageUp", {kKeyPageUp},
                  {{kEventAccepted, kYearSpin, kYearSpin, kKeyPageUp}, {kEventKeyPressed, kYearSpin, 0, kKeyPageUp}},
                  2030},
        InputCase{"TypedValueClampedUp", "type 3 1700", {}, {{kEventAccepted, kYearSpin, kYearSpin, kKeyEnter}}, 1802},
        InputCase{"TypedValueClampedDown", "type 3 9999", {}, {{kEventAccepted, kYearSpin, kYearSpin, kKeyEnter}}, 2099},
        InputCase{"TypedMonthClamped", "type 5 99", {}, {{kEventAccepted, kMonthSpin, kMonthSpin, kKeyEnter}}, 2026, 13},
        InputCase{"DisabledSpinTakesNothing", "spin 5 up; type 5 3", {}, {}, 2026, 12, 2026, 12,
                  [] { DisableControl(kMonthSpin); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, SpinArrowAtNamesTheHalfUnderThePoint) {
  Window& window = OpenTest();
  struct Case {
    double x, y;
    ControlNumber spin;  // 0: no arrow
    bool up;
  };
  // The year spin spans x 60..90, y 10..22; its arrows take the last 8 units.
  const Case cases[] = {
      {86, 10, kYearSpin, true},    {89.9, 15.9, kYearSpin, true}, {82, 16, kYearSpin, false},
      {86, 21.9, kYearSpin, false}, {81.9, 13, 0, false},          {90, 13, 0, false},
      {86, 22, 0, false},           {86, 33, kMonthSpin, true},    {86, 39, kMonthSpin, false},
      {20, 55, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const ArrowHit hit = SpinArrowAt(window, c.x, c.y);
    EXPECT_EQ(hit.spin, c.spin);
    // For a miss the direction means nothing, so the false in those rows is only a filler and is
    // not compared.
    if (c.spin != 0) {
      EXPECT_EQ(hit.up, c.up);
    }
  }
  // Comes after the loop, whose rows need the year spin enabled. The point (86, 13) lies in the
  // upper arrow, so only the disabling can make it miss.
  DisableControl(kYearSpin);
  EXPECT_EQ(SpinArrowAt(window, 86, 13).spin, 0) << "a disabled spin has no arrow to press";
}

// Shift+Tab walks the Tab order backward, skipping what cannot take the focus.
TEST_F(WindowTest, ShiftTabRetracesTab) {
  for (const bool disableToday : {false, true}) {
    SCOPED_TRACE(disableToday ? "Today disabled" : "all enabled");
    // Each pass opens its own window and closes it at the end, so the focus starts on the year
    // spin again and the disabled button does not carry over.
    Window& window = OpenTest();
    if (disableToday) FindControl(window, kToday)->enabled = false;
    std::vector<ControlNumber> forward, backward;
    // The focus is noted after each Tab, so the list starts with the second stop, the month spin.
    // There are five stops, or four with Today disabled, so six steps go past the end of the order
    // and show the wrap as well.
    for (int i = 0; i < 6; ++i) {
      InputKey(window, kKeyTab, {});
      forward.push_back(window.focus);
    }
    // Here the focus is noted before each key. The first entry is thus the place where the forward
    // walk ended, and the two lists are exact mirror images. Noting it after the key would shift
    // the list by one.
    for (int i = 0; i < 6; ++i) {
      backward.push_back(window.focus);
      // The second flag in the braces is Shift.
      InputKey(window, kKeyTab, {false, true});
    }
    const std::vector<ControlNumber> expected =
        disableToday ? std::vector<ControlNumber>{kMonthSpin, kOk, kClose, kYearSpin, kMonthSpin, kOk}
                     : std::vector<ControlNumber>{kMonthSpin, kOk, kToday, kClose, kYearSpin, kMonthSpin};
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(backward, std::vector<ControlNumber>(expected.rbegin(), expected.rend()));
    CloseWindow(window.reference);
  }
}

TEST_F(WindowTest, ButtonIsAcceptedOnlyWhenReleasedInsideIt) {
  Window& window = OpenTest();
  // Pressing the mouse only marks the button; the event has to wait for the release.
  InputMouseDown(window, 70, 55, 1);
  EXPECT_TRUE(FindControl(window, kOk)->pressed);
  EXPECT_TRUE(window.loop.pending.empty());
  // A release outside the button clears the mark and raises nothing, which lets the user back out
  // of a press.
  InputMouseUp(window, 5, 5);
  EXPECT_FALSE(FindControl(window, kOk)->pressed);
  EXPECT_TRUE(window.loop.pending.empty());
  InputMouseDown(window, 70, 55, 1);
  // The release may be at another point than the press, here one unit away, as long as it is still
  // inside the button.
  InputMouseUp(window, 71, 56);
  // Exactly one event proves that the abandoned press left nothing behind. The ASSERT also
  // protects front() on the next line from an empty queue.
  ASSERT_EQ(window.loop.pending.size(), 1u);
  EXPECT_EQ(window.loop.pending.front().acceptedControl, kOk);
}

// The button Enter presses is the one drawn as the default.
TEST_F(WindowTest, EnterButtonFollowsAFocusedPushButton) {
  struct Case {
    ControlNumber focus;
    ControlNumber disabled;  // 0: none
    ControlNumber expected;  // 0: no button
  };
  // A focused push button takes Enter for itself, while a spin or no focus leaves it to the
  // default button. If that one is disabled, the answer is null and no other button steps in.
  const Case cases[] = {
      {kYearSpin, 0, kOk},  // a spin leaves Enter to the default button
      {0, 0, kOk},
      {kToday, 0, kToday},
      {kClose, 0, kClose},
      {kOk, 0, kOk},
      {kYearSpin, kOk, 0},  // a disabled default button is pressed by nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("focus " + std::to_string(c.focus) + ", disabled " + std::to_string(c.disabled));
    // A fresh window for each row, because the row changes both the focus and the enabled flag.
    Window& window = OpenTest();
    if (c.disabled != 0) FindControl(window, c.disabled)->enabled = false;
    // Written directly instead of tabbing there, which also allows 0, a window without any focus.
    window.focus = c.focus;
    const Control* button = EnterButton(window);
    EXPECT_EQ(button == nullptr ? 0 : button->number, c.expected);
    CloseWindow(window.reference);
  }
}

// Typing that was wiped out accepts nothing: the arrow steps the stored value.
TEST_F(WindowTest, AnArrowAfterEmptyTypingStepsTheStoredValue) {
  Window& window = OpenTest();
  // The digit starts typing and Backspace removes it again, so the spin is left in typing with
  // nothing to accept when Up arrives.
  InputKey(window, '7', {});
  InputKey(window, kKeyBackspace, {});
  InputKey(window, kKeyUp, {});
  // The step starts from the stored 2026 and not from 0 or the deleted 7; with a step of -1, Up
  // gives 2025.
  EXPECT_EQ(year, 2025);
  // One event only. After real typing an accepted event would come before the new selection, as
  // the script rows with typed values expect.
  ASSERT_EQ(window.loop.pending.size(), 1u);
  EXPECT_EQ(window.loop.pending.front().code, kEventNewSelection);
  EXPECT_FALSE(FindControl(window, kYearSpin)->typing);
}

TEST_F(WindowTest, TypedDigitsShowUntilAccepted) {
  Window& window = OpenTest();
  // The typed digits replace the shown 2026 instead of being added to it, so after two keys the
  // spin shows just "19".
  InputKey(window, '1', {});
  InputKey(window, '9', {});
  EXPECT_EQ(ShownText(*FindControl(window, kYearSpin)), "19");
  // The variable keeps its old value while typing goes on; a program reading it now would not see
  // the digits.
  EXPECT_EQ(year, 2026);
  // Backspace takes away the last digit only: "19" becomes "1", and the 8 then makes it "18".
  InputKey(window, kKeyBackspace, {});
  InputKey(window, '8', {});
  EXPECT_EQ(ShownText(*FindControl(window, kYearSpin)), "18");
  InputKey(window, kKeyEscape, {});  // Esc is a close request, not an undo
  EXPECT_EQ(window.loop.pending.back().code, kEventCloseWindow);
}

}  // namespace
}  // namespace cwrun::testing
