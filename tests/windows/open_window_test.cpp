/*
 * Checks how a window is built from its definition in a module's resources and tied to the
 * caller's variables. OpenWindow looks up the module and the window by name, compares the
 * variables with the definition's descriptors and returns a reference, or 0 with the reason in
 * LastWindowError. FindWindow turns the reference into the window, whose controls, sizes, fonts
 * and focus the tests then examine. Opening does not yet make a window current: ActivateWindow
 * does, and it also attaches the driver, while CloseWindow detaches it and hands the current role
 * back.
 */
#include "test_window.h"

#include <algorithm>

#include "runtime/base/window_text.h"

namespace cwrun::testing {
namespace {

TEST_F(WindowTest, BuildsTheWindowFromItsDefinition) {
  Window& window = OpenTest();
  EXPECT_EQ(window.title, "Test");
  EXPECT_EQ(window.statusZones, std::vector<int16_t>{-1});
  EXPECT_EQ(window.font.face, "Arial");
  EXPECT_EQ(window.font.weight, 700);
  // An ASSERT, because the next line indexes into the list and would read past the end if controls
  // were missing.
  ASSERT_EQ(window.controls.size(), 14u);
  EXPECT_EQ(window.controls[2].number, 0);  // the unnumbered text keeps its place in the chain
  // The number 0 stands for no number, so a lookup by 0 finds nothing although controls[2] carries
  // it. Unnumbered controls can only be reached by position.
  EXPECT_EQ(FindControl(window, 0), nullptr);

  const Control& dayText = *FindControl(window, kDayText);
  EXPECT_EQ(dayText.textColour, 0x0000FF);
  EXPECT_EQ(dayText.font.face, "Arial");  // unset parts come from the window font
  EXPECT_EQ(dayText.font.weight, 700);
  EXPECT_EQ(FindControl(window, kOk)->font.points, 8);
  // A control without a colour of its own keeps the marker kNoColour, unlike the font, whose unset
  // parts are filled in from the window.
  EXPECT_EQ(FindControl(window, kCaption)->textColour, kNoColour);
  EXPECT_FALSE(FindControl(window, kHiddenRegion)->visible);
  EXPECT_TRUE(FindControl(window, kDayRegion)->visible);
  EXPECT_TRUE(FindControl(window, kOk)->isDefault);
}

TEST_F(WindowTest, BoundControlsShowTheirVariablesThroughTheirPictures) {
  Window& window = OpenTest();
  // Trailing blanks are cut before comparing, since a bound text may be padded. The caption is a
  // variable of its own and does not follow the month, which is 12 here.
  EXPECT_EQ(TrimTrailing(ShownText(*FindControl(window, kCaption))), "September, 2026");
  EXPECT_EQ(TrimTrailing(ShownText(*FindControl(window, kYearSpin))), "2026");
  EXPECT_EQ(TrimTrailing(ShownText(*FindControl(window, kMonthSpin))), "12");
  EXPECT_EQ(TrimTrailing(ShownText(*FindControl(window, kDayText))), "5");
  EXPECT_EQ(ShownText(*FindControl(window, kToday)), "Today");
}

TEST_F(WindowTest, NaturalSizesComeFromTheContent) {
  Window& window = OpenTest();
  // Fifteen average characters of the alphabet (4 units each here); the
  // given height stays.
  const Control& captionControl = *FindControl(window, kCaption);
  // 15 characters of 4 units make 60.
  EXPECT_EQ(captionControl.width, 60);
  EXPECT_EQ(captionControl.height, 8);
  // A constant text as wide as its characters: "Year" and "Caf\xE9 \"Q\"".
  EXPECT_EQ(window.controls[2].width, 16);
  // "Year" has 4 characters of 4 units, which makes 16.
  EXPECT_EQ(window.controls[2].height, 8);
  const Control& label = *FindControl(window, kLabel);
  // The text has 8 characters, counting the blank and both quotation marks, so 8 * 4 = 32. The
  // escape \xE9 is one byte and one character.
  EXPECT_EQ(label.width, 32);
  EXPECT_EQ(label.height, 8);
}

TEST_F(WindowTest, NaturalSizesOfEachKindAddTheirRoom) {
  struct Case {
    const char* name;
    ControlDefinition control;
    TextExtent expected;
  };
  ControlDefinition number = Spin(40, 0, "n4", 0, 9999, 1);
  // The size is marked as not given, so that opening the window has to work it out from the
  // content.
  number.width = number.height = kNotGiven;
  ControlDefinition button = Button(41, "Today", 0, 0, false);
  button.width = button.height = kNotGiven;
  ControlDefinition image;
  image.kind = ControlKind::Image;
  image.number = 42;
  image.text = "TODAY.ICO";
  ControlDefinition date;
  date.kind = ControlKind::BoundText;
  date.number = 43;
  // Describes a number of 4 bytes, matching the int32_t bound below; with another type or size
  // OpenWindow would refuse the window.
  date.variable = VariableDescriptor{VariableType::Number, 4};
  date.picture = "d9";
  // The spin's four digits take 16 units and its arrows 8, together 24. The button's five letters
  // take 20 plus 8 of padding, together 28, and its height grows from 8 to 12.
  const std::vector<Case> cases = {
      {"spin: digits and its arrows", number, {4 * 4 + 8, 8}},
      {"button: text and padding", button, {5 * 4 + 8, 8 + 4}},
      {"image: the measurer's image size", image, {16, 16}},
      {"date: as many digits as the picture shows", date, {10 * 4, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowDefinition definition;
    definition.key = "SIZES$WIN";
    definition.width = 100, definition.height = 50;
    definition.controls = {c.control};
    auto written = WriteDefinitionBlock({"SIZEMODULE", {definition}});
    ASSERT_TRUE(written) << written.Reason();
    // The resource only points at the bytes held by written, so written has to stay alive until
    // the resource is removed at the end of the pass.
    const ModuleResource resource{kResourceWindowDefinitions, "SIZEMODULE", written.Value().data(),
                                  static_cast<uint32_t>(written.Value().size())};
    AddResources({&resource, 1});
    int32_t storage = 0;
    // A variable is passed only if the control has a descriptor, because the count must match
    // exactly.
    const std::vector<BoundVariable> variables =
        c.control.variable ? std::vector<BoundVariable>{Bind(storage)} : std::vector<BoundVariable>{};
    const WindowReference reference = OpenWindow("SIZEMODULE", "SIZES$WIN", variables);
    ASSERT_NE(reference, 0) << LastWindowError();
    const Control& control = FindWindow(reference)->controls[0];
    EXPECT_EQ((TextExtent{control.width, control.height}), c.expected);
    CloseWindow(reference);
    // Each pass uses the same module and window names, so the resource is taken away before the
    // next pass adds its own.
    RemoveResources({&resource, 1});
  }
}

TEST_F(WindowTest, FocusStartsOnTheFirstControlThatCanTakeIt) {
  Window& window = OpenTest();
  EXPECT_EQ(window.focus, kYearSpin);
  EXPECT_EQ(FocusTarget(), kYearSpin);
  // Hiding the focused control moves the focus on to the next one that can take it. The stored
  // focus is read after the call to FocusTarget, so the test does not settle which of the two
  // calls moves it.
  HideControl(kYearSpin);
  EXPECT_EQ(FocusTarget(), kMonthSpin);
  EXPECT_EQ(window.focus, kMonthSpin);
}

TEST_F(WindowTest, RefusesVariablesThatDoNotMatchTheDescriptors) {
  FixedText<3> wrongSize;
  int32_t number = 0;
  struct Case {
    const char* name;
    std::vector<BoundVariable> variables;
    const char* reason;
  };
  // The window expects a text, two numbers and a text, in this order. The messages count variables
  // from 1, and the row without storage shows that a null pointer is refused even when type and
  // size fit.
  const std::vector<Case> cases = {
      {"too few", {Bind(caption), Bind(year), Bind(month)}, "binds 4 variables but 3 were given"},
      {"too many", {Bind(caption), Bind(year), Bind(month), Bind(day), Bind(number)}, "binds 4 variables but 5 were given"},
      {"none", {}, "binds 4 variables but 0 were given"},
      {"type", {Bind(caption), Bind(year), Bind(month), Bind(number)},
       "variable 4 is a number but control 6 expects a text of 2 characters"},
      {"type of a spin", {Bind(caption), Bind(day), Bind(month), Bind(day)},
       "variable 2 is a text of 2 characters but control 3 expects a number"},
      {"size", {Bind(caption), Bind(year), Bind(month), Bind(wrongSize)},
       "variable 4 is a text of 3 characters but control 6 expects a text of 2 characters"},
      {"no storage", {Bind(caption), Bind(year), BoundVariable{VariableType::Number, 4, nullptr}, Bind(day)},
       "variable 3 has no storage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OpenWindow(kModule, kWindowKey, c.variables), 0);
    EXPECT_NE(LastWindowError().find(c.reason), std::string::npos) << LastWindowError();
    // A refused window must leave nothing behind, not even a partly built one.
    EXPECT_EQ(NewestWindow(), nullptr);
  }
}

// A UTF-8 character takes one to four bytes: a text descriptor then counts
// characters, and only texts may be longer than the descriptor says.
TEST_F(WindowTest, UtfEightTextsTakeOneToFourBytesACharacter) {
  // Sets the encoding for this test and puts Cp1252 back in the destructor, so that leaving the
  // test early does not change the encoding for the tests after it.
  struct Encoding {
    explicit Encoding(WindowTextEncoding chosen) { SetWindowTextEncoding(chosen); }
    ~Encoding() { SetWindowTextEncoding(WindowTextEncoding::Cp1252); }
  } utf8(WindowTextEncoding::Utf8);
  // The sizes sit on the limits: the caption's 20 characters may take 20 to 80 bytes, so 19 is one
  // too few, 80 just fits and 81 is one too many. The day's 2 characters may take up to 8 bytes.
  FixedText<19> short19;
  FixedText<80> wide80;
  FixedText<81> wide81;
  FixedText<8> day8{"7"};
  struct Case {
    const char* name;
    BoundVariable caption, day;
    const char* reason;  // null: the window opens
  };
  const Case cases[] = {
      {"as stored", Bind(caption), Bind(day), nullptr},
      {"four bytes a character", Bind(wide80), Bind(day8), nullptr},
      {"shorter than its characters", Bind(short19), Bind(day),
       "variable 1 is a text of 19 characters (19 to 76 bytes) but control 1 expects a text of 20 characters (20 to 80 bytes)"},
      {"more than four bytes a character", Bind(wide81), Bind(day), "variable 1 is a text of 81 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<BoundVariable> variables{c.caption, Bind(year), Bind(month), c.day};
    const WindowReference reference = OpenWindow(kModule, kWindowKey, variables);
    if (c.reason == nullptr) {
      EXPECT_NE(reference, 0) << LastWindowError();
      CloseWindow(reference);
    } else {
      EXPECT_EQ(reference, 0);
      EXPECT_NE(LastWindowError().find(c.reason), std::string::npos) << LastWindowError();
    }
  }
  // Switched back while the test still runs, to show that the 80 bytes accepted above are refused
  // when each character is one byte. The destructor setting it once more changes nothing.
  SetWindowTextEncoding(WindowTextEncoding::Cp1252);
  const std::vector<BoundVariable> stored{Bind(wide80), Bind(year), Bind(month), Bind(day)};
  EXPECT_EQ(OpenWindow(kModule, kWindowKey, stored), 0);
  EXPECT_NE(LastWindowError().find("variable 1 is a text of 80 characters but control 1 expects a text of 20 characters"),
            std::string::npos)
      << LastWindowError();
}

// A text cut to its storage may end inside a character; the window shows the
// whole characters before it.
TEST_F(WindowTest, AUtfEightTextShowsNoBrokenCharacter) {
  struct Encoding {
    Encoding() { SetWindowTextEncoding(WindowTextEncoding::Utf8); }
    ~Encoding() { SetWindowTextEncoding(WindowTextEncoding::Cp1252); }
  } utf8;
  FixedText<4> whole;
  // Copies exactly 4 bytes, one for the digit and three for the euro sign, and so leaves out the
  // literal's closing null.
  std::copy_n("1\xE2\x82\xAC", 4, whole.chars);  // "1€"
  FixedText<3> broken;
  std::copy_n("1\xE2\x82", 3, broken.chars);  // "1" and two bytes of "€"
  // The day's picture shows two characters, or as bytes two of them: "1€" or "1".
  const std::pair<BoundVariable, std::vector<std::string>> cases[] = {
      {Bind(whole), {"1\xE2\x82\xAC", "1"}},
      {Bind(broken), {"1"}},
  };
  // Both sizes, 4 and 3 bytes, lie within the 2 to 8 bytes allowed for the day, so the windows
  // open and only the shown text is in question.
  for (const auto& [variable, allowed] : cases) {
    const std::vector<BoundVariable> variables{Bind(caption), Bind(year), Bind(month), variable};
    const WindowReference reference = OpenWindow(kModule, kWindowKey, variables);
    ASSERT_NE(reference, 0) << LastWindowError();
    const std::string text(TrimTrailing(ShownText(*FindControl(*FindWindow(reference), kDayText))));
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), text), allowed.end()) << text;
    CloseWindow(reference);
  }
}

TEST_F(WindowTest, RefusesUnknownModulesAndWindows) {
  const auto variables = Variables();
  // The error must name what was not found: first the module, then the window inside a module that
  // does exist.
  EXPECT_EQ(OpenWindow("NOSUCHMODULE", kWindowKey, variables), 0);
  EXPECT_NE(LastWindowError().find("NOSUCHMODULE"), std::string::npos) << LastWindowError();
  EXPECT_EQ(OpenWindow(kModule, "TEST$NOSUCH", variables), 0);
  EXPECT_NE(LastWindowError().find("TEST$NOSUCH"), std::string::npos) << LastWindowError();
  EXPECT_EQ(NewestWindow(), nullptr);
}

TEST_F(WindowTest, FindsALaterWindowOfTheChain) {
  // This window binds no variables, so an empty list is the matching one.
  const WindowReference plain = OpenWindow(kModule, kPlainKey, {});
  ASSERT_NE(plain, 0) << LastWindowError();
  const Window& window = *FindWindow(plain);
  EXPECT_FALSE(window.title.has_value());
  EXPECT_TRUE(window.statusZones.empty());
  // A focus of 0 means that no control has it.
  EXPECT_EQ(window.focus, 0);
}

TEST_F(WindowTest, NestedWindowsHandTheCurrentRoleBack) {
  Window& outer = OpenTest();
  const WindowReference inner = OpenWindow(kModule, kPlainKey, {});
  // References are handed out in sequence, so the second window gets the next number.
  EXPECT_EQ(inner, outer.reference + 1);
  EXPECT_EQ(CurrentWindow(), &outer);  // opening alone does not make it current
  ActivateWindow(inner);
  EXPECT_EQ(CurrentWindow()->reference, inner);
  // Reference 0 stands for the current window, which is why OpenWindow can use 0 to report
  // failure.
  EXPECT_EQ(FindWindow(0), CurrentWindow());
  CloseWindow(inner);
  EXPECT_EQ(CurrentWindow(), &outer);
  EXPECT_EQ(FindWindow(inner), nullptr);
  // A closed window's reference is handed out again.
  EXPECT_EQ(OpenWindow(kModule, kPlainKey, {}), inner);
}

TEST_F(WindowTest, DriverIsAttachedAtActivationAndDetachedAtClose) {
  // Counts the calls. The callbacks capture nothing and reach these counters through the self
  // pointer that the driver hands back to them.
  struct Calls {
    int attached = 0, detached = 0;
  } calls;
  Driver driver;
  driver.self = &calls;
  driver.attach = [](void* self, Window&) { ++static_cast<Calls*>(self)->attached; };
  driver.detach = [](void* self, Window&) { ++static_cast<Calls*>(self)->detached; };
  SetDriver(&driver);
  const auto variables = Variables();
  const WindowReference reference = OpenWindow(kModule, kWindowKey, variables);
  // Opening alone must not attach the driver; only the activation below does, and only once.
  EXPECT_EQ(calls.attached, 0);
  ActivateWindow(reference);
  EXPECT_EQ(calls.attached, 1);
  // Closing happens while driver and calls still exist, as the detach callback writes to them.
  CloseWindow(reference);
  EXPECT_EQ(calls.detached, 1);
}

}  // namespace
}  // namespace cwrun::testing
