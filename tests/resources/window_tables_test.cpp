#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "runtime/definitions/definition.h"
#include "resources/window_keys.h"
#include "resources/windows/window_tables.h"

namespace {

using namespace cwrun;

const WindowDefinition& OnlyWindow(const DefinitionBlock& block) {
  EXPECT_EQ(block.windows.size(), 1u);
  return block.windows.at(0);
}

const ControlDefinition& ControlNumbered(const WindowDefinition& window, ControlNumber number) {
  for (const ControlDefinition& control : window.controls) {
    if (control.number == number) return control;
  }
  ADD_FAILURE() << "no control " << number;
  static const ControlDefinition none;
  return none;
}

std::vector<ControlNumber> Numbers(const WindowDefinition& window) {
  std::vector<ControlNumber> numbers;
  for (const ControlDefinition& control : window.controls) numbers.push_back(control.number);
  return numbers;
}

std::vector<ControlNumber> NumbersFrom(ControlNumber first, ControlNumber last) {
  std::vector<ControlNumber> numbers;
  for (ControlNumber n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

std::vector<ControlNumber> Joined(std::initializer_list<std::vector<ControlNumber>> parts) {
  std::vector<ControlNumber> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct Place {
  int16_t x, y, width, height;
  friend bool operator==(const Place&, const Place&) = default;
};

Place PlaceOf(const ControlDefinition& control) { return {control.x, control.y, control.width, control.height}; }

std::ostream& operator<<(std::ostream& out, const Place& place) {
  return out << "(" << place.x << ", " << place.y << ", " << place.width << " x " << place.height << ")";
}

class CalendarWindow : public ::testing::Test {
 protected:
  DefinitionBlock block = veldrin::CalendarWindowBlock();
  const WindowDefinition& window = OnlyWindow(block);
};

class RegionalWindow : public ::testing::Test {
 protected:
  DefinitionBlock block = veldrin::RegionalWindowBlock();
  const WindowDefinition& window = OnlyWindow(block);
};

TEST_F(CalendarWindow, Attributes) {
  EXPECT_EQ(block.moduleKey, veldrin::kCalendarModuleKey);
  EXPECT_EQ(window.key, "CALENDAR$CALWINDOW");
  EXPECT_EQ(window.title, std::optional<std::string>("Calendar"));
  EXPECT_EQ(std::make_tuple(window.x, window.y, window.width, window.height), std::make_tuple(137, 66, 129, 83));
  EXPECT_EQ(window.font, (FontDefinition{.face = "Arial", .points = 9, .colour = kNoColour, .weight = 700}));
  EXPECT_EQ(window.iconFile, std::optional<std::string>("CALENDAR.ICO"));
  EXPECT_EQ(window.statusZones, std::vector<int16_t>{-1});
  EXPECT_EQ(window.flags, 0x10u);
  EXPECT_EQ(window.attributes[0], 0x02);
  EXPECT_EQ(window.attributes[1], 0x20);
}

TEST_F(CalendarWindow, ControlsInDeclarationOrder) {
  EXPECT_EQ(Numbers(window), Joined({{1, 2, 0, 3, 4, 0, 5, 6, 7}, NumbersFrom(8, 49), NumbersFrom(51, 92), {94, 95}}));
  const std::vector<std::pair<size_t, const char*>> constantTexts = {{2, "Year"}, {5, "Month"}};
  for (auto [index, text] : constantTexts) {
    const ControlDefinition& control = window.controls[index];
    EXPECT_EQ(control.kind, ControlKind::Text);
    EXPECT_EQ(control.text, text);
    EXPECT_EQ(control.flags, uint32_t{kFlagTransparent}) << text;
    EXPECT_EQ(control.font, (FontDefinition{.colour = 0xFFFFFF})) << text;
  }
}

struct ExpectedControl {
  ControlNumber number;
  ControlKind kind;
  Place place;
  uint32_t flags;
};

void ExpectControls(const WindowDefinition& window, std::span<const ExpectedControl> table) {
  for (const ExpectedControl& expected : table) {
    SCOPED_TRACE(expected.number);
    const ControlDefinition& control = ControlNumbered(window, expected.number);
    EXPECT_EQ(control.kind, expected.kind);
    EXPECT_EQ(PlaceOf(control), expected.place);
    EXPECT_EQ(control.flags, expected.flags);
  }
}

TEST_F(CalendarWindow, FixedControls) {
  const ExpectedControl table[] = {
      {1, ControlKind::BoundText, {19, 0, kNotGiven, 8}, 0x10},
      {2, ControlKind::Box, {87, 4, 39, 77}, 0},
      {3, ControlKind::Spin, {91, 13, 29, 13}, 0x30},
      {4, ControlKind::Group, {1, 14, 85, 64}, 0x200},
      {5, ControlKind::Spin, {91, 35, 29, 13}, 0x30},
      {6, ControlKind::Text, {3, 9, 81, 8}, 0},
      {7, ControlKind::Ellipse, {0, 0, 12, 12}, kFlagHidden},
      {94, ControlKind::Button, {91, 53, 29, 11}, 0},
      {95, ControlKind::Button, {91, 68, 29, 11}, 0x20},
  };
  ExpectControls(window, table);
  EXPECT_EQ(ControlNumbered(window, 1).picture, "s15");
  EXPECT_EQ(ControlNumbered(window, 2).frameColour, 0);
  EXPECT_EQ(ControlNumbered(window, 2).fillColour, 0x808000);
  EXPECT_EQ(ControlNumbered(window, 6).text, "Su  Mo Tu  We Th  Fr  Sa");
  EXPECT_EQ(ControlNumbered(window, 6).text.size(), 24u);
  EXPECT_EQ(ControlNumbered(window, 6).font, (FontDefinition{.face = "Arial", .colour = 0x800000}));
  EXPECT_EQ(ControlNumbered(window, 7).frameColour, 0);
  EXPECT_EQ(ControlNumbered(window, 7).fillColour, 0x00FFFF);
}

TEST_F(CalendarWindow, SpinsAndButtons) {
  const ControlDefinition& year = ControlNumbered(window, 3);
  EXPECT_EQ(year.picture, "n4");
  EXPECT_EQ(std::make_tuple(year.low, year.high, year.step), std::make_tuple(1802.0, 2099.0, -1.0));
  const ControlDefinition& month = ControlNumbered(window, 5);
  EXPECT_EQ(month.picture, "n2");
  EXPECT_EQ(std::make_tuple(month.low, month.high, month.step), std::make_tuple(0.0, 13.0, -1.0));

  const FontDefinition buttonFont{.face = "Arial", .points = 8};
  const ControlDefinition& ok = ControlNumbered(window, 94);
  EXPECT_EQ(ok.text, "OK");
  EXPECT_EQ(ok.keyCode, kKeyEnter);
  EXPECT_TRUE(ok.isDefault);
  EXPECT_EQ(ok.font, buttonFont);
  const ControlDefinition& today = ControlNumbered(window, 95);
  EXPECT_EQ(today.text, "Today");
  EXPECT_EQ(today.keyCode, kKeyHome);
  EXPECT_FALSE(today.isDefault);
  EXPECT_EQ(today.font, buttonFont);
}

TEST_F(CalendarWindow, DayCells) {
  for (int k = 1; k <= 42; ++k) {
    SCOPED_TRACE(k);
    int column = (k - 1) % 7, row = (k - 1) / 7;
    Place place{static_cast<int16_t>(3 + 12 * column), static_cast<int16_t>(19 + 10 * row), 8, 8};
    const ControlDefinition& text = ControlNumbered(window, static_cast<ControlNumber>(7 + k));
    EXPECT_EQ(text.kind, ControlKind::BoundText);
    EXPECT_EQ(PlaceOf(text), place);
    EXPECT_EQ(text.picture, "s2b");
    EXPECT_EQ(text.flags, uint32_t{kFlagDayText | kFlagTransparent});
    bool weekend = column == 0 || column == 6;
    if (weekend) {
      EXPECT_EQ(text.font, (FontDefinition{.colour = 0x0000FF}));
    } else {
      EXPECT_EQ(text.font, std::nullopt);
    }
    const ControlDefinition& region = ControlNumbered(window, static_cast<ControlNumber>(50 + k));
    EXPECT_EQ(region.kind, ControlKind::Region);
    EXPECT_EQ(PlaceOf(region), place);
    EXPECT_EQ(region.frameColour, kNoColour);
    EXPECT_EQ(region.fillColour, kNoColour);
    EXPECT_EQ(region.flags, 0u);
  }
  EXPECT_EQ(PlaceOf(ControlNumbered(window, 8)), (Place{3, 19, 8, 8}));
  EXPECT_EQ(PlaceOf(ControlNumbered(window, 92)), (Place{75, 69, 8, 8}));
}

TEST_F(CalendarWindow, OnlyTheSelectionMarkerIsHidden) {
  for (const ControlDefinition& control : window.controls) {
    EXPECT_EQ((control.flags & kFlagHidden) != 0, control.number == 7) << control.number;
  }
}

TEST_F(RegionalWindow, Attributes) {
  EXPECT_EQ(block.moduleKey, veldrin::kRegionalModuleKey);
  EXPECT_EQ(window.key, "CALENDAR1$LABEL");
  EXPECT_EQ(window.title, std::nullopt);
  EXPECT_EQ(std::make_tuple(window.x, window.y, window.width, window.height),
            std::make_tuple(kNotGiven, kNotGiven, 123, 82));
  EXPECT_EQ(window.font, (FontDefinition{.face = "Times New Roman", .points = 8, .colour = kNoColour, .weight = 400}));
  EXPECT_EQ(window.iconFile, std::nullopt);
  EXPECT_TRUE(window.statusZones.empty());
  EXPECT_EQ(window.flags, 0x10u);
  EXPECT_EQ(window.attributes[0], 0xC2);
  EXPECT_EQ(window.attributes[1], 0x20);
}

TEST_F(RegionalWindow, ControlsInDeclarationOrder) {
  EXPECT_EQ(Numbers(window), Joined({NumbersFrom(1, 9), NumbersFrom(10, 51), NumbersFrom(52, 93), {94, 95}}));
}

TEST_F(RegionalWindow, FixedControls) {
  const ExpectedControl table[] = {
      {1, ControlKind::BoundText, {20, 0, kNotGiven, 8}, 0},
      {2, ControlKind::Box, {87, 9, 34, 39}, 0},
      {3, ControlKind::BoundText, {89, 0, kNotGiven, 8}, 0},
      {4, ControlKind::Text, {91, 11, kNotGiven, 8}, 0},
      {5, ControlKind::Spin, {91, 19, 27, 8}, 0x10},
      {6, ControlKind::Text, {91, 27, kNotGiven, 8}, 0},
      {7, ControlKind::Spin, {91, 35, 27, 8}, 0x10},
      {8, ControlKind::Text, {3, 9, 81, 8}, 0},
      {9, ControlKind::Image, {25, 50, kNotGiven, kNotGiven}, kFlagHidden},
      {94, ControlKind::Button, {91, 67, 25, 10}, 0},
      {95, ControlKind::Button, {91, 53, 25, 10}, 0},
  };
  ExpectControls(window, table);
  EXPECT_EQ(ControlNumbered(window, 1).picture, "s11");
  EXPECT_EQ(ControlNumbered(window, 2).frameColour, 0xA4A0A0);
  EXPECT_EQ(ControlNumbered(window, 2).fillColour, kNoColour);
  EXPECT_EQ(ControlNumbered(window, 3).picture, "d5");
  EXPECT_EQ(ControlNumbered(window, 4).text, "Year");
  EXPECT_EQ(ControlNumbered(window, 6).text, "Month");
  EXPECT_EQ(ControlNumbered(window, 8).text, "Su  Mo Tu We Th  Fr  Sa");
  EXPECT_EQ(ControlNumbered(window, 8).text.size(), 23u);
  EXPECT_EQ(ControlNumbered(window, 8).font,
            (FontDefinition{.face = "MS Sans Serif", .points = 8, .colour = 0x800000, .weight = 400}));
  EXPECT_EQ(ControlNumbered(window, 9).text, "TODAY.ICO");
}

TEST_F(RegionalWindow, SpinsAndButtons) {
  const ControlDefinition& year = ControlNumbered(window, 5);
  EXPECT_EQ(year.picture, "n4");
  EXPECT_EQ(std::make_tuple(year.low, year.high, year.step), std::make_tuple(1800.0, 2099.0, 1.0));
  const ControlDefinition& month = ControlNumbered(window, 7);
  EXPECT_EQ(month.picture, "n2");
  EXPECT_EQ(std::make_tuple(month.low, month.high, month.step), std::make_tuple(0.0, 13.0, 1.0));

  const ControlDefinition& close = ControlNumbered(window, 94);
  EXPECT_EQ(close.text, "Close");
  EXPECT_FALSE(close.isDefault);
  const ControlDefinition& select = ControlNumbered(window, 95);
  EXPECT_EQ(select.text, "Select");
  EXPECT_TRUE(select.isDefault);
  for (const ControlDefinition* button : {&close, &select}) {
    EXPECT_EQ(button->keyCode, 0);
    EXPECT_EQ(button->font, std::nullopt) << "buttons use the window's font";
  }
}

TEST_F(RegionalWindow, DayCellsOnUnevenRows) {
  const int16_t rowY[] = {18, 29, 39, 50, 62, 73};
  for (int k = 1; k <= 42; ++k) {
    SCOPED_TRACE(k);
    int column = (k - 1) % 7, row = (k - 1) / 7;
    Place place{static_cast<int16_t>(3 + 12 * column), rowY[row], 8, 8};
    const ControlDefinition& text = ControlNumbered(window, static_cast<ControlNumber>(9 + k));
    EXPECT_EQ(text.kind, ControlKind::BoundText);
    EXPECT_EQ(PlaceOf(text), place);
    EXPECT_EQ(text.picture, "s2");
    EXPECT_EQ(text.flags, uint32_t{kFlagHidden});
    EXPECT_EQ(text.font, std::nullopt);
    const ControlDefinition& region = ControlNumbered(window, static_cast<ControlNumber>(51 + k));
    EXPECT_EQ(region.kind, ControlKind::Region);
    EXPECT_EQ(PlaceOf(region), place);
    EXPECT_EQ(region.frameColour, kNoColour);
    EXPECT_EQ(region.fillColour, kNoColour);
    EXPECT_EQ(region.flags, 0u);
  }
  EXPECT_EQ(PlaceOf(ControlNumbered(window, 10)), (Place{3, 18, 8, 8}));
  EXPECT_EQ(PlaceOf(ControlNumbered(window, 93)), (Place{75, 73, 8, 8}));
  EXPECT_EQ(ControlNumbered(window, 38).y - ControlNumbered(window, 31).y, 12) << "fifth row against fourth";
}

TEST_F(RegionalWindow, MarkerAndDayTextsStartHidden) {
  for (const ControlDefinition& control : window.controls) {
    bool hidden = control.number == 9 || (control.number >= 10 && control.number <= 51);
    EXPECT_EQ((control.flags & kFlagHidden) != 0, hidden) << control.number;
  }
}

// Only bound texts and spins carry descriptors, and every one of them does.
TEST(WindowTables, BoundControlsCarryDescriptors) {
  for (const DefinitionBlock& block : {veldrin::CalendarWindowBlock(), veldrin::RegionalWindowBlock()}) {
    for (const ControlDefinition& control : OnlyWindow(block).controls) {
      bool bound = control.kind == ControlKind::BoundText || control.kind == ControlKind::Spin;
      EXPECT_EQ(control.variable.has_value(), bound) << block.moduleKey << " control " << control.number;
    }
  }
}

TEST(WindowTables, ControlNumbersAreUniqueExceptTheConstantTexts) {
  for (const DefinitionBlock& block : {veldrin::CalendarWindowBlock(), veldrin::RegionalWindowBlock()}) {
    std::set<ControlNumber> seen;
    for (const ControlDefinition& control : OnlyWindow(block).controls) {
      if (control.number == 0) continue;
      EXPECT_TRUE(seen.insert(control.number).second) << block.moduleKey << " repeats " << control.number;
    }
  }
}

}  // namespace
