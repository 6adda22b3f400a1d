/*
 * Checks how desktop settings become one whole scale factor, and how the texts behind such
 * settings are read. Three tables drive three functions: one picks a scale from up to four
 * optional numbers, one parses a positive number, and one finds the Xft.dpi entry in a resource
 * text. Unusable text must give no value, which lets the choice pass on to the next setting.
 */
#include "runtime/drivers/screen/desktop_scale.h"

#include <gtest/gtest.h>

namespace cwrun {
namespace {

TEST(ScaleForDesktop, TakesTheFirstSettingThereIsAsAWholeScale) {
  constexpr std::nullopt_t kNone = std::nullopt;
  struct Case {
    const char* what;
    std::optional<double> gdkScale, qtScaleFactor, xftDpi, screenDpi;
    int expected;
  };
  const Case cases[] = {
      {"nothing said", kNone, kNone, kNone, kNone, 1},
      {"a 96 dpi screen", kNone, kNone, kNone, 96, 1},
      {"a 192 dpi screen", kNone, kNone, kNone, 192.4, 2},
      {"a 120 dpi screen", kNone, kNone, kNone, 120, 1},
      {"half way rounds up", kNone, kNone, kNone, 144, 2},
      {"a 288 dpi screen", kNone, kNone, kNone, 288, 3},
      {"a tiny screen resolution", kNone, kNone, kNone, 20, 1},
      {"past the largest scale", kNone, kNone, kNone, 2000, 8},
      {"Xft.dpi before the screen", kNone, kNone, 192, 96, 2},
      {"Xft.dpi may also lower it", kNone, kNone, 96, 192, 1},
      {"Qt before Xft.dpi", kNone, 3, 192, kNone, 3},
      {"a fractional Qt factor", kNone, 1.25, kNone, kNone, 1},
      {"GDK before everything", 1, 2, 192, 192, 1},
      {"GDK", 2, kNone, kNone, kNone, 2},
      // Past the range, however far: the largest scale, for the fit to the screen to lower.
      {"Xft.dpi 100000", kNone, kNone, 100000, kNone, 8},
      {"Xft.dpi 1e308", kNone, kNone, 1e308, kNone, 8},
      {"GDK_SCALE=1e300", 1e300, kNone, kNone, kNone, 8},
      {"GDK_SCALE=1e18", 1e18, kNone, kNone, kNone, 8},
      {"QT_SCALE_FACTOR=1e19", kNone, 1e19, kNone, kNone, 8},
      {"just below the largest", 7.6, kNone, kNone, kNone, 8},
      {"a tiny factor", 1e-300, kNone, kNone, kNone, 1},
  };
  for (const Case& c : cases) {
    // Filled by position, so the order of the four values must match DesktopSettings.
    const DesktopSettings settings{c.gdkScale, c.qtScaleFactor, c.xftDpi, c.screenDpi};
    EXPECT_EQ(ScaleForDesktop(settings), c.expected) << c.what;
  }
}

// The whole text must be the number, apart from blanks around it: "2x" is refused, not read as 2.
// Infinity, nan and 1e400, which overflows a double, give nothing.
TEST(PositiveNumber, ReadsOnlyANumberAboveZero) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"2", 2.0}, {" 1.5 ", 1.5}, {"192", 192.0}, {"", std::nullopt}, {"0", std::nullopt},
      {"-2", std::nullopt}, {"2x", std::nullopt}, {"x", std::nullopt}, {"nan", std::nullopt},
      {"inf", std::nullopt}, {"1e400", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PositiveNumber(c.text), c.expected) << '"' << c.text << '"';
}

// The last usable line wins, so 192 followed by "big" stays 192. The name must match in full:
// Xft.dpiScale does not count.
TEST(XftDpiOf, FindsTheEntryInAResourceText) {
  struct Case {
    const char* what;
    const char* resources;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"as xrdb stores it", "Xft.dpi:\t192\n", 192.0},
      {"among others", "Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144.0},
      {"blanks around the name", "  Xft.dpi :192", 192.0},
      {"the last line wins", "Xft.dpi:\t96\nXft.dpi:\t192\n", 192.0},
      {"a bad later line keeps the earlier", "Xft.dpi:\t192\nXft.dpi:\tbig\n", 192.0},
      {"no entry", "Xcursor.size:\t24\n", std::nullopt},
      {"another program's dpi", "Emacs.dpi:\t192\nXft.dpiScale:\t2\n", std::nullopt},
      {"no value", "Xft.dpi:\n", std::nullopt},
      {"no colon", "Xft.dpi 192\n", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(XftDpiOf(c.resources), c.expected) << c.what;
}

}  // namespace
}  // namespace cwrun
