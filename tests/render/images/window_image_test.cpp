// Each dialog's window drawn without text, compared pixel for pixel with an
// image kept in tests/fixtures/window_images: frames, boxes, the marked-day
// wash, the default and a pressed button, spins with nothing in them. Without
// fonts the dialog units and natural sizes take their fixed fallbacks, so the
// images hold on any machine. VELDRIN_UPDATE_FIXTURES=1 writes them anew.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "resources/windows/calendar_controls.h"
#include "resources/windows/regional_controls.h"
#include "runtime/render/render_testing.h"
#include "runtime/windows/input.h"
#include "tests/support/png_file.h"
#include "tests/support/dialog_capture.h"

namespace screen_test {
namespace {

// Every test of this program draws without fonts, from its first window on.
class WithoutFonts : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(cwrun::DrawWithoutFonts()) << "a font was opened before the first test"; }
};
const auto* const kWithoutFonts = ::testing::AddGlobalTestEnvironment(new WithoutFonts);

enum class Dialog { Calendar, Calendar1 };

struct ImageCase {
  const char* name;
  Dialog dialog;
  const char* marks;                // CALENDAR's marked days, or null
  cwrun::ControlNumber pressed;     // a button held down with the mouse, or 0
};

// December 2026, today the 22nd, which is selected. CALENDAR marks the 1st,
// the 6th (a Sunday), the 13th and the selected day.
constexpr char kMarks[] = "+    +      +        +";
constexpr cwrun::ControlNumber kCalendarOk = veldrin::calendar_controls::kOkButton;
constexpr cwrun::ControlNumber kCalendarToday = veldrin::calendar_controls::kTodayButton;
constexpr cwrun::ControlNumber kCalendar1Close = veldrin::regional_controls::kCloseButton;

// Named in the test's output by its name.
void PrintTo(const ImageCase& image, std::ostream* out) { *out << image.name; }

const ImageCase kCases[] = {
    {"calendar", Dialog::Calendar, kMarks, 0},
    {"calendar_today_pressed", Dialog::Calendar, kMarks, kCalendarToday},
    {"calendar_ok_pressed", Dialog::Calendar, nullptr, kCalendarOk},
    {"calendar1", Dialog::Calendar1, nullptr, 0},
    {"calendar1_close_pressed", Dialog::Calendar1, nullptr, kCalendar1Close},
};

Action PressWithMouse(cwrun::ControlNumber number) {
  return [number](cwrun::Window& window) {
    const cwrun::Control* button = cwrun::FindControl(window, number);
    ASSERT_NE(button, nullptr) << "no control " << number;
    cwrun::InputMouseDown(window, button->x + button->width / 2.0, button->y + button->height / 2.0, 1);
  };
}

// The last frame: after the press, or as the window opened.
cwrun::PixelBuffer Drawn(const ImageCase& image, double scale) {
  CalendarRun run;
  run.scale = scale;
  if (image.marks) run.marks = std::string(image.marks);
  if (image.pressed) run.actions = {PressWithMouse(image.pressed)};
  const std::vector<Frame> frames = image.dialog == Dialog::Calendar ? CaptureCalendar(run) : CaptureCalendar1(run);
  if (frames.empty()) return {};
  if (image.pressed) {
    const cwrun::Control* button = cwrun::FindControl(frames.back().window, image.pressed);
    EXPECT_TRUE(button && button->pressed) << "button " << image.pressed << " is not held down";
  }
  return frames.back().pixels;
}

std::string Hex(uint32_t pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(pixel));
  return text;
}

// Empty when the two are the same, else where and how they first differ.
std::string Difference(const cwrun::PixelBuffer& expected, const cwrun::PixelBuffer& actual) {
  if (expected.width != actual.width || expected.height != actual.height)
    return "the size is " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", not " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < actual.pixels.size(); ++i)
    if (actual.pixels[i] != expected.pixels[i] && differing++ == 0) first = i;
  if (differing == 0) return {};
  const int x = static_cast<int>(first % actual.width), y = static_cast<int>(first / actual.width);
  return std::to_string(differing) + " pixels differ, the first at (" + std::to_string(x) + ", " + std::to_string(y) +
         "): 0x" + Hex(actual.pixels[first]) + " where 0x" + Hex(expected.pixels[first]) + " was expected";
}

bool Updating() {
  const char* update = std::getenv("VELDRIN_UPDATE_FIXTURES");
  return update && std::string(update) == "1";
}

using ImageParameter = std::tuple<ImageCase, int>;

class WindowImage : public ::testing::TestWithParam<ImageParameter> {};

TEST_P(WindowImage, MatchesItsFixtureExactly) {
  const auto& [image, scale] = GetParam();
  const std::string file = std::string(image.name) + "_scale" + std::to_string(scale) + ".png";
  const std::filesystem::path fixture = std::filesystem::path(VELDRIN_SOURCE_DIR) / "tests/fixtures/window_images" / file;
  const cwrun::PixelBuffer actual = Drawn(image, scale);
  ASSERT_GT(actual.width, 0) << "nothing was drawn";

  if (Updating()) {
    ASSERT_TRUE(cwrun::WritePng(actual, fixture.string())) << "cannot write " << fixture;
    std::printf("wrote %s\n", fixture.c_str());
    return;
  }
  const cwrun::PixelBuffer expected = ReadPng(fixture.string());
  const std::string difference =
      expected.width > 0 ? Difference(expected, actual) : "there is no readable fixture " + fixture.string();
  if (difference.empty()) return;
  const std::filesystem::path written = std::filesystem::path(VELDRIN_BINARY_DIR) / "window_images" / file;
  std::filesystem::create_directories(written.parent_path());
  const cwrun::Status saved = cwrun::WritePng(actual, written.string());
  ADD_FAILURE() << file << ": " << difference << ". What was drawn is in "
                << (saved ? written.string() : "no file (" + saved.Reason() + ")")
                << "; VELDRIN_UPDATE_FIXTURES=1 takes it as the fixture.";
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowImage, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(1, 2)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_scale" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace screen_test
