// The colours and weight of CALENDAR's texts as the real fonts draw them.
// Text edges are checked as blends of the text's colour with its background,
// and ink is compared with the renderer's own text in both weights, so that
// hinting which moves a pixel of anti-aliasing changes nothing, while a wrong
// colour or a bold face shows at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "runtime/render/render.h"
#include "tests/support/dialog_capture.h"

namespace screen_test {
namespace {

struct Colour {
  int red, green, blue;
};
constexpr Colour kBlackText{0, 0, 0};
constexpr Colour kRedText{255, 0, 0};
constexpr Colour kYellowDisc{255, 255, 0};
constexpr Colour kNavyHighlight{0, 0, 128};
constexpr Colour kWhiteText{255, 255, 255};
constexpr Colour kLightGray{192, 192, 192};
constexpr int kTolerance = 8;  // per channel, for rounding in the blend

// How much of `text` the pixel holds over `background` (0 none, 1 all), or
// nullopt when it is no blend of the two.
std::optional<double> TextShare(uint32_t pixel, Colour text, Colour background) {
  const int got[] = {Red(pixel), Green(pixel), Blue(pixel)};
  const int fore[] = {text.red, text.green, text.blue}, back[] = {background.red, background.green, background.blue};
  // The share read from the channel where the two colours differ most.
  int widest = 0;
  for (int c = 1; c < 3; ++c)
    if (std::abs(fore[c] - back[c]) > std::abs(fore[widest] - back[widest])) widest = c;
  const double share = double(got[widest] - back[widest]) / (fore[widest] - back[widest]);
  if (share < -0.05 || share > 1.05) return std::nullopt;
  for (int c = 0; c < 3; ++c)
    if (std::abs(got[c] - (back[c] + share * (fore[c] - back[c]))) > kTolerance) return std::nullopt;
  return std::clamp(share, 0.0, 1.0);
}

struct Blend {
  int pixels = 0, strays = 0;  // strays: pixels that are no blend of the two colours
  int solidText = 0, bare = 0;  // pixels all text, and all background
  double ink = 0;               // the text's share summed over the pixels
};

template <class Inside>
Blend BlendOver(const cwrun::PixelBuffer& buffer, const PixelRect& rect, Colour text, Colour background, Inside inside) {
  Blend blend;
  for (int y = rect.y; y < rect.y + rect.height; ++y)
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      if (!inside(x, y)) continue;
      ++blend.pixels;
      const auto share = TextShare(PixelAt(buffer, x, y), text, background);
      if (!share) {
        ++blend.strays;
        continue;
      }
      blend.ink += *share;
      blend.solidText += *share > 0.9;
      blend.bare += *share < 0.1;
    }
  return blend;
}
Blend BlendOver(const cwrun::PixelBuffer& buffer, const PixelRect& rect, Colour text, Colour background) {
  return BlendOver(buffer, rect, text, background, [](int, int) { return true; });
}

// The box around the pixels that pass `test`, widened by `margin`; empty when none do.
template <class Test>
PixelRect BoxOf(const cwrun::PixelBuffer& buffer, const PixelRect& within, Test test, int margin) {
  int left = within.x + within.width, top = within.y + within.height, right = within.x - 1, bottom = within.y - 1;
  for (int y = within.y; y < within.y + within.height; ++y)
    for (int x = within.x; x < within.x + within.width; ++x)
      if (test(PixelAt(buffer, x, y))) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < left) return {};
  return {left - margin, top - margin, right - left + 1 + 2 * margin, bottom - top + 1 + 2 * margin};
}

class TextLook : public ::testing::TestWithParam<double> {
 protected:
  Frame Opened(const std::string& date) {
    CalendarRun run;
    run.date = date;
    run.scale = GetParam();
    auto frames = CaptureCalendar(run);
    return frames.empty() ? Frame{} : frames.front();
  }
  int Line() const { return std::max(1, static_cast<int>(GetParam() + 0.5)); }
};

// The number of the selected day stands in its day's colour on the yellow
// disc; weekends are red there as elsewhere.
TEST_P(TextLook, TheSelectedDaysNumberIsItsColourOnYellow) {
  struct Case {
    const char* date;
    Colour text;
  };
  for (const Case& c : {Case{"2026-12-22", kBlackText}, Case{"2026-12-26", kRedText}, Case{"2026-12-06", kRedText}}) {
    SCOPED_TRACE(c.date);
    const Frame frame = Opened(c.date);
    const PixelRect disc = RectOf(frame, 7);  // the selection marker
    ASSERT_GT(disc.width, 0);
    // Well inside the disc's outline, only the number and the disc show.
    const double cx = disc.x + disc.width / 2.0, cy = disc.y + disc.height / 2.0;
    const double radius = std::min(disc.width, disc.height) / 2.0 - 2 * Line() - 1;
    const Blend blend = BlendOver(frame.pixels, disc, c.text, kYellowDisc, [&](int x, int y) {
      return std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius;
    });
    EXPECT_EQ(blend.strays, 0) << "of " << blend.pixels << " pixels, some are neither the number nor the disc";
    EXPECT_GE(blend.solidText, 4 * Line() * Line()) << "the number has solid strokes";
    EXPECT_GE(blend.bare, blend.pixels / 3) << "the disc shows around the number";
  }
}

// The year field that has the focus shows its text selected: white on navy.
TEST_P(TextLook, TheFocusedYearIsWhiteOnNavy) {
  const Frame frame = Opened("2026-12-22");
  ASSERT_EQ(frame.window.focus, 3);
  const PixelRect field = RectOf(frame, 3);
  const PixelRect highlight =
      BoxOf(frame.pixels, field, [](uint32_t p) { return IsColour(p, 0, 0, 128, 2); }, 0);
  ASSERT_GT(highlight.width, 0) << "no navy selection in the field";
  const Blend blend = BlendOver(frame.pixels, highlight, kWhiteText, kNavyHighlight);
  EXPECT_EQ(blend.strays, 0) << "of " << blend.pixels << " pixels, some are neither the text nor the selection";
  EXPECT_GE(blend.solidText, 6 * Line() * Line()) << "the digits are white";
  EXPECT_GE(blend.bare, blend.pixels / 3);
}

// The ink of a text drawn by the renderer as a plain text control.
double InkOfText(const std::string& text, const cwrun::Font& font) {
  cwrun::Window window;
  window.font = font;
  window.width = 200, window.height = 16;
  cwrun::Control control;
  control.kind = cwrun::ControlKind::Text;
  control.x = 2, control.y = 2, control.width = 190, control.height = 12;
  control.text = text;
  control.font = font;
  window.controls.push_back(control);
  const cwrun::PixelBuffer pixels = cwrun::RenderWindow(window);
  const Blend blend = BlendOver(pixels, {0, 0, pixels.width, pixels.height}, kBlackText, kLightGray);
  EXPECT_EQ(blend.strays, 0);
  return blend.ink;
}

// The status bar's text is black and of regular weight, whatever the window's own weight.
TEST_P(TextLook, TheStatusBarTextIsBlackAndRegular) {
  const Frame frame = Opened("2026-12-22");
  ASSERT_EQ(frame.window.status, "December 22, 2026");
  ASSERT_EQ(frame.window.font.weight, 700) << "the window's own font is bold";
  const double scale = cwrun::RenderScale();
  cwrun::SetRenderScale(GetParam());
  const cwrun::PixelPlace bar = cwrun::StatusBarPlace(frame.window);
  // The text's dark core, widened to take its anti-aliased edge; the zone's
  // bevel (dark gray, white) lies further out.
  const PixelRect text = BoxOf(frame.pixels, {bar.x, bar.y, bar.width, bar.height},
                               [](uint32_t p) { return Red(p) < 96 && Green(p) < 96 && Blue(p) < 96; }, Line());
  ASSERT_GT(text.width, 0) << "no text in the status bar";
  const Blend shown = BlendOver(frame.pixels, text, kBlackText, kLightGray);
  cwrun::Font regular = frame.window.font, bold = frame.window.font;
  regular.weight = 400;
  const double regularInk = InkOfText(frame.window.status, regular), boldInk = InkOfText(frame.window.status, bold);
  cwrun::SetRenderScale(scale);

  EXPECT_EQ(shown.strays, 0) << "of " << shown.pixels << " pixels, some are neither black text nor the bar";
  ASSERT_GT(boldInk, regularInk * 1.15) << "the two weights must differ for the comparison to tell";
  EXPECT_NEAR(shown.ink, regularInk, (boldInk - regularInk) / 4)
      << "regular " << regularInk << ", bold " << boldInk;
}

INSTANTIATE_TEST_SUITE_P(Scales, TextLook, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return "Scale" + std::to_string(static_cast<int>(info.param)); });

}  // namespace
}  // namespace screen_test
