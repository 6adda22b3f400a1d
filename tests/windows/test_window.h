/*
 * Builds window definitions in memory, serialises them into a module resource, and gives tests a
 * fixture that opens the resulting window and plays scripted input through it. Registration
 * happens once and is shared by the tests, while each test has its own bound variables. The
 * measurer and the driver are process-wide settings, so the fixture installs them before a window
 * opens and puts them back or clears them afterwards. A scripted run collects a snapshot of the
 * event accessors for each event, which a test can compare with the sequence it expects.
 */
#pragma once
// A small window, written with the stored-form writer and registered as a
// resource, that has one of every control the dialogs use.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/definitions/definition.h"
#include "runtime/windows/driver.h"
#include "runtime/windows/events.h"
#include "runtime/windows/input.h"
#include "runtime/windows/text_measurer.h"
#include "runtime/loader/loader.h"
#include "runtime/drivers/script/script.h"
#include "runtime/base/text.h"
#include "runtime/windows/windows.h"

namespace cwrun::testing {

inline constexpr char kModule[] = "TESTMODULE";
inline constexpr char kWindowKey[] = "TEST$WIN";
inline constexpr char kPlainKey[] = "TEST$PLAIN";  // no title, no status bar, no controls

// Control numbers of the test window.
enum : ControlNumber {
  kCaption = 1,    // bound text, 20 characters, "s15", natural width
  kYearSpin = 3,   // 1802..2099, step -1, "n4"
  kMonthSpin = 5,  // 0..13, step 1, "n2"
  kDayText = 6,    // bound text, 2 characters, red, under region 7
  kDayRegion = 7,
  kHiddenRegion = 8,
  kThirdRegion = 9,
  kLowerRegion = 10,  // 10..30 x 45..65
  kUpperRegion = 11,  // 15..25 x 50..60, above region 10
  kOk = 20,           // default, key Enter
  kToday = 21,        // key Home
  kClose = 22,        // no key
  kLabel = 30,        // constant text with a quote and an accented letter
};

inline ControlDefinition Region(ControlNumber number, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t flags = 0) {
  ControlDefinition region;
  region.kind = ControlKind::Region;
  region.number = number;
  region.flags = flags;
  region.x = x, region.y = y, region.width = w, region.height = h;
  return region;
}

// Buttons share one column and differ only in y. At height 10, the rows at 50, 62 and 74 leave
// gaps of 2 units, so no two buttons overlap.
inline ControlDefinition Button(ControlNumber number, std::string text, int16_t y, uint16_t key, bool isDefault) {
  ControlDefinition button;
  button.kind = ControlKind::Button;
  button.number = number;
  button.x = 60, button.y = y, button.width = 25, button.height = 10;
  button.text = std::move(text);
  button.keyCode = key;
  button.isDefault = isDefault;
  button.font = FontDefinition{std::nullopt, 8, kNoColour, -1};
  return button;
}

inline ControlDefinition Spin(ControlNumber number, int16_t y, std::string picture, double low, double high, double step) {
  ControlDefinition spin;
  spin.kind = ControlKind::Spin;
  spin.number = number;
  spin.flags = 0x10;
  spin.x = 60, spin.y = y, spin.width = 30, spin.height = 12;
  // The 4 matches the size of the int32_t year and month that the fixture binds to the two spins.
  spin.variable = VariableDescriptor{VariableType::Number, 4};
  spin.picture = std::move(picture);
  spin.low = low, spin.high = high, spin.step = step;
  return spin;
}

// The controls that carry a variable are added in the order caption, year, month, day.
// WindowTest::Variables lists its bindings in that same order, so a bound control added or moved
// here needs the same change there.
inline DefinitionBlock TestBlock() {
  WindowDefinition window;
  window.key = kWindowKey;
  window.x = 10, window.y = 20, window.width = 100, window.height = 95;
  window.font = FontDefinition{"Arial", 9, kNoColour, 700};
  window.title = "Test";
  window.statusZones = {-1};

  ControlDefinition caption;
  caption.kind = ControlKind::BoundText;
  caption.number = kCaption;
  caption.x = 10, caption.y = 0, caption.height = 8;
  caption.variable = VariableDescriptor{VariableType::Text, 20};
  caption.picture = "s15";
  window.controls.push_back(caption);

  window.controls.push_back(Spin(kYearSpin, 10, "n4", 1802, 2099, -1));

  // This control keeps the default number, unlike the label at the end, so the block covers text
  // both with and without a number of its own.
  ControlDefinition unnumbered;
  unnumbered.kind = ControlKind::Text;
  unnumbered.x = 60, unnumbered.y = 2, unnumbered.height = 8;
  unnumbered.text = "Year";
  window.controls.push_back(unnumbered);

  window.controls.push_back(Spin(kMonthSpin, 30, "n2", 0, 13, 1));

  ControlDefinition day;
  day.kind = ControlKind::BoundText;
  day.number = kDayText;
  day.flags = kFlagDayText | kFlagTransparent;
  day.x = 10, day.y = 30, day.width = 8, day.height = 8;
  day.variable = VariableDescriptor{VariableType::Text, 2};
  day.picture = "s2b";
  day.font = FontDefinition{std::nullopt, 0, 0x0000FF, -1};
  window.controls.push_back(day);

  // This region has exactly the rectangle of the day text added just before it. The three regions
  // in this row start at x 10, 22 and 34 and are 8 wide, which leaves 4 units between neighbours.
  window.controls.push_back(Region(kDayRegion, 10, 30, 8, 8));
  window.controls.push_back(Region(kHiddenRegion, 22, 30, 8, 8, kFlagHidden));
  window.controls.push_back(Region(kThirdRegion, 34, 30, 8, 8));
  window.controls.push_back(Region(kLowerRegion, 10, 45, 20, 20));
  // Lies wholly inside region 10 and is added after it. The point (20, 55) falls in both regions,
  // while (12, 47) falls only in the lower one.
  window.controls.push_back(Region(kUpperRegion, 15, 50, 10, 10));
  window.controls.push_back(Button(kOk, "OK", 50, kKeyEnter, true));
  window.controls.push_back(Button(kToday, "Today", 62, kKeyHome, false));
  window.controls.push_back(Button(kClose, "Close", 74, 0, false));

  ControlDefinition label;
  label.kind = ControlKind::Text;
  label.number = kLabel;
  label.x = 0, label.y = 86;
  // The space after \xE9 ends the hex escape, which would otherwise take in any hex digit that
  // followed. The accented letter is a single byte, not a UTF-8 pair.
  label.text = "Caf\xE9 \"Q\"";
  window.controls.push_back(label);

  WindowDefinition plain;
  plain.key = kPlainKey;
  plain.width = 40, plain.height = 20;
  return {kModule, {window, plain}};
}

// Registers the test block once for the whole program.
inline void RegisterTestBlock() {
  // Static because the resource below keeps a raw pointer into this vector. If writing fails, the
  // expectation records it and an empty block is registered instead.
  static const std::vector<uint8_t> bytes = [] {
    auto written = WriteDefinitionBlock(TestBlock());
    EXPECT_TRUE(written.Ok()) << (written.Ok() ? "" : written.Reason());
    return written.Ok() ? written.Value() : std::vector<uint8_t>{};
  }();
  static const ModuleResource resource{kResourceWindowDefinitions, "TESTMODULE", bytes.data(),
                                       static_cast<uint32_t>(bytes.size())};
  // The comma expression turns the call into the initialiser of a static, so it runs on the first
  // call only and later SetUp calls do nothing here.
  static const bool registered = (AddResources({&resource, 1}), true);
  (void)registered;
}

// Sizes that no installed font can change: every character 4 by 8 units
// whatever the fonts, every image 16 by 16.
inline constexpr int32_t kFixedCharacterWidth = 4;
inline constexpr int32_t kFixedCharacterHeight = 8;
inline constexpr int32_t kFixedImageSize = 16;

inline const TextMeasurer kFixedMeasurer{
    [](const Font&, const Font&, std::string_view text) {
      // Width counts bytes, so the 15 characters of "September, 2026" measure 60 by 8.
      return TextExtent{static_cast<int32_t>(text.size()) * kFixedCharacterWidth, kFixedCharacterHeight};
    },
    [](const Font&, const std::string&) { return TextExtent{kFixedImageSize, kFixedImageSize}; },
};

// What the event accessors report for one event.
struct Seen {
  int32_t code = 0;
  ControlNumber eventControl = 0;
  ControlNumber accepted = 0;
  KeyCode key = 0;
  // Compares all four fields, so an expected value must also give the accepted control and the
  // key.
  friend bool operator==(const Seen&, const Seen&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    // The code and key print in hex and the control numbers in decimal: a code of 16 appears as
    // 0x10. The stream is left in decimal.
    return out << std::hex << "{0x" << seen.code << std::dec << ", control " << seen.eventControl << ", accepted "
               << seen.accepted << ", key 0x" << std::hex << seen.key << std::dec << "}";
  }
};

// Reads the current state of the event accessors, so take the snapshot before asking for the next
// event.
inline Seen Now() { return {EventCode(), EventControl(), AcceptedControl(), LastKeyCode()}; }

class WindowTest : public ::testing::Test {
 protected:
  FixedText<20> caption{"September, 2026"};
  int32_t year = 2026;
  int32_t month = 12;
  FixedText<2> day{"5"};

  void SetUp() override {
    RegisterTestBlock();
    // Saved before the fixed measurer replaces it, so that TearDown can restore it.
    installedMeasurer = CurrentTextMeasurer();
    SetTextMeasurer(kFixedMeasurer);
  }
  // Windows are closed first, while the driver and measurer they ran with are still installed. The
  // loop ends only once NewestWindow gives null, so it relies on each close removing that window.
  void TearDown() override {
    while (Window* window = NewestWindow()) CloseWindow(window->reference);
    SetDriver(nullptr);
    SetTextMeasurer(installedMeasurer);
  }

  TextMeasurer installedMeasurer;

  std::vector<BoundVariable> Variables() { return {Bind(caption), Bind(year), Bind(month), Bind(day)}; }

  // Opens the test window and makes it the current one.
  Window& OpenTest() {
    const auto variables = Variables();
    const WindowReference reference = OpenWindow(kModule, kWindowKey, variables);
    EXPECT_NE(reference, 0) << LastWindowError();
    ActivateWindow(reference);
    return *FindWindow(reference);
  }

  // Runs one loop over the test window driven by the script; `prepare` runs
  // after activation, `onEvent` for each event. Gives every event delivered.
  std::vector<Seen> RunScript(std::string_view script, const std::function<void()>& prepare = {},
                              const std::function<void()>& onEvent = {}, std::ostream* out = nullptr) {
    // A script that does not parse fails the test but does not stop it: the run goes on with an
    // empty script.
    auto parsed = ParseScript(script);
    EXPECT_TRUE(parsed.Ok()) << (parsed.Ok() ? "" : parsed.Reason());
    std::ostringstream sink;
    driver = std::make_unique<ScriptDriver>(parsed.Ok() ? parsed.Value() : Script{}, out ? *out : sink);
    // Installed before the window opens, so that opening and activation already go through the
    // scripted driver.
    SetDriver(driver->AsDriver());
    Window& window = OpenTest();
    if (prepare) prepare();
    StartEventLoop();
    std::vector<Seen> seen;
    // The first snapshot is taken before any NextEvent call, so it shows the state StartEventLoop
    // leaves. Each event is recorded before onEvent runs, so the callback cannot alter its own
    // entry. The limit of 100 stops a script whose loop never ends.
    do {
      seen.push_back(Now());
      if (onEvent) onEvent();
    } while (NextEvent(0) == 0 && seen.size() < 100);
    CloseWindow(window.reference);
    SetDriver(nullptr);
    return seen;
  }

  // Held by the fixture so that it outlives RunScript and a test can still inspect it; the next
  // run replaces it.
  std::unique_ptr<ScriptDriver> driver;
};

inline const Seen kOpened{kEventOpenWindow, 0, 0, 0};
inline const Seen kCloseRequest{kEventCloseWindow, 0, 0, 0};

}  // namespace cwrun::testing
