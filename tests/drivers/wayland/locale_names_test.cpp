// CALENDAR with the locale's names on a Wayland compositor: the title the
// compositor shows, the title bar and the dialog as drawn on its screen, and
// keys and clicks that choose as they do with the stored names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/base/window_text.h"
#include "runtime/drivers/wayland/title_bar.h"
#include "runtime/render/canvas.h"
#include "runtime/render/render.h"
#include "tests/drivers/screen/dialog_points.h"
#include "tests/drivers/wayland/sway_session.h"
#include "tests/drivers/wayland/sway_with_input.h"
#include "tests/support/locale_names_run.h"
#include "tests/support/png_file.h"

namespace wayland_test {
namespace {

using screen_test::CellCentre;
using screen_test::kCalendarFont;
using screen_test::kCalendarRows;
using screen_test::PixelOf;

struct LocaleRun {
  std::string locale;
  std::optional<std::string> names;  // VELDRIN_NAMES; nullopt: unset
};

std::vector<std::string> LocaleEnvironment(const LocaleRun& run) {
  return {"LOCPATH=" VELDRIN_TEST_LOCALE_DIR, "LC_ALL=" + run.locale + ".UTF-8",
          "LANG=", "VELDRIN_NAMES=" + run.names.value_or("")};
}

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("veldrin-wl-names-" + std::to_string(getpid()) + "-" + name))
      .string();
}

// Pixels of the rectangle unlike its top-left corner's colour.
int InkIn(const cwrun::PixelBuffer& image, int x, int y, int width, int height) {
  if (image.width < x + width || image.height < y + height) return 0;
  const uint32_t ground = image.pixels[static_cast<size_t>(y) * image.width + x];
  int ink = 0;
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column)
      ink += image.pixels[static_cast<size_t>(row) * image.width + column] != ground;
  return ink;
}

class WaylandLocaleNames : public SwayWithInput {
 protected:
  std::unique_ptr<Client> Start(const LocaleRun& run, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), VELDRIN_COMMAND_PATH);
    arguments.push_back("--report");
    return std::make_unique<Client>(session_, arguments, LocaleEnvironment(run));
  }
};

// The compositor shows the translated title, and where it leaves the bar to
// the window, the window draws that title in it as the bar's own drawing
// does, not as missing-glyph boxes; the month's caption shows on screen as
// in the window's snapshot. The captures stay in the build folder for a look
// (wayland_calendar_de_DE.png, wayland_calendar_ja_JP.png).
TEST_F(WaylandLocaleNames, TheTitleAndTheCaptionAreShownInTheLocalesScript) {
  struct Case {
    std::string locale, title;
  };
  const Case cases[] = {{"de_DE", "Kalender"},
                        {"ja_JP", "\xE3\x82\xAB\xE3\x83\xAC\xE3\x83\xB3\xE3\x83\x80\xE3\x83\xBC"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    if (!dialog_test::HasTestLocale(c.locale)) GTEST_SKIP() << c.locale << " could not be built";
    const std::string snapshot = TempPath(c.locale + "-snapshot.png");
    const std::string screenshot = std::string(VELDRIN_BINARY_DIR) + "/wayland_calendar_" + c.locale + ".png";
    auto command = Start({c.locale, "locale"}, {"calendar", "--names", "locale", "--date", "2026-12-22", "--scale", "1",
                                                "--snapshot", snapshot});
    const auto decorated = ViewOf(session_, command->Pid(), [](const View& shown) { return shown.border == "normal"; });
    ASSERT_TRUE(decorated) << command->Finish(0) << command->Errors();
    EXPECT_EQ(decorated->title, c.title);
    ASSERT_TRUE(session_.Swaymsg("'[pid=" + std::to_string(command->Pid()) + "]' border csd"));
    const int bar = cwrun::wayland::kTitleBarHeight;
    const auto shown = ViewOf(session_, command->Pid(), [&](const View& view) {
      return view.border == "csd" && view.height == decorated->height + bar;
    });
    ASSERT_TRUE(shown);
    Settle();
    ASSERT_TRUE(session_.Screenshot(shown->x, shown->y, shown->width, shown->height, screenshot));
    Input("keys Escape");
    EXPECT_EQ(command->Finish(), 1) << command->Errors();
    EXPECT_EQ(command->Errors(), "");

    const cwrun::PixelBuffer screen = screen_test::ReadPng(screenshot), drawn = screen_test::ReadPng(snapshot);
    ASSERT_EQ(screen.width, shown->width) << screenshot;
    ASSERT_EQ(drawn.width, screen.width) << snapshot;
    ASSERT_EQ(screen.height, drawn.height + bar);
    // The bar as the window draws it for this title, and as it would be with boxes.
    const cwrun::PixelBuffer blank{screen.width, 1, std::vector<uint32_t>(screen.width, cwrun::kWhite)};
    cwrun::SetWindowTextEncoding(cwrun::WindowTextEncoding::Utf8);
    const cwrun::PixelBuffer titled = cwrun::wayland::WithTitleBar(blank, c.title, 1);
    const cwrun::PixelBuffer boxes = cwrun::wayland::WithTitleBar(blank, "\xEF\xBF\xBF\xEF\xBF\xBF\xEF\xBF\xBF", 1);
    cwrun::SetWindowTextEncoding(cwrun::WindowTextEncoding::Cp1252);
    const auto barOf = [&](const cwrun::PixelBuffer& image) {
      return std::vector<uint32_t>(image.pixels.begin(), image.pixels.begin() + static_cast<size_t>(bar) * image.width);
    };
    EXPECT_TRUE(barOf(screen) == barOf(titled)) << "the bar shows its title: " << screenshot;
    EXPECT_FALSE(barOf(screen) == barOf(boxes)) << screenshot;
    // The caption's left half: ink on the bar where the title begins.
    EXPECT_GT(InkIn(screen, 0, 0, screen.width / 2, bar), 30) << screenshot;
    // Below the bar, the snapshot's pixels, with ink where the month's caption stands.
    EXPECT_TRUE(std::equal(drawn.pixels.begin(), drawn.pixels.end(),
                           screen.pixels.begin() + static_cast<size_t>(bar) * screen.width))
        << "compare " << screenshot << " with " << snapshot;
    const auto [captionX, captionY] = PixelOf(kCalendarFont, 19, 0);
    const auto [captionRight, captionBottom] = PixelOf(kCalendarFont, 19 + 67, 8);
    EXPECT_GT(InkIn(screen, captionX, bar + captionY, captionRight - captionX, captionBottom - captionY), 30)
        << screenshot;
    if (!::testing::Test::HasFailure()) std::filesystem::remove(snapshot);
  }
}

// Keys and clicks through the compositor choose what they choose with the
// stored names; with the locale's week starting on Monday, the day clicked.
TEST_F(WaylandLocaleNames, KeysAndClicksChooseAsWithTheStoredNames) {
  const auto cell = [](int number) {
    const auto [x, y] = CellCentre(number, kCalendarRows);
    return PixelOf(kCalendarFont, x, y);
  };
  struct Case {
    const char* name;
    LocaleRun run;
    int clicked;  // the day cell clicked first, 0: none
    const char* keys;
    const char* date;
  };
  const Case cases[] = {
      {"Return, stored names", {"de_DE", std::nullopt}, 0, "keys Return", "2026-12-22"},
      {"Return, German names", {"de_DE", "locale"}, 0, "keys Return", "2026-12-22"},
      {"Return, Japanese names", {"ja_JP", "locale"}, 0, "keys Return", "2026-12-22"},
      {"arrows, German names", {"de_DE", "locale"}, 0, "keys Right Down Return", "2026-12-30"},
      // Sunday first, cell 11 holds the 9th; Monday first, the 10th.
      {"a click under Sunday first", {"de_DE", std::nullopt}, 11, "keys Return", "2026-12-09"},
      {"a click under Monday first", {"de_DE", "locale"}, 11, "keys Return", "2026-12-10"},
      {"the week's last column, a Sunday", {"de_DE", "locale"}, 7, "keys Return", "2026-12-06"},
      {"a click under Japanese names", {"ja_JP", "locale"}, 11, "keys Return", "2026-12-09"},
  };
  std::vector<std::string> outputs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!dialog_test::HasTestLocale(c.run.locale)) GTEST_SKIP() << c.run.locale << " could not be built";
    auto command = Start(c.run, {"calendar", "--date", "2026-12-22", "--scale", "1"});
    ASSERT_TRUE(ViewOf(session_, command->Pid())) << command->Finish(0) << command->Errors();
    Settle();
    // Where the compositor placed it once it has its size.
    const auto view = ViewOf(session_, command->Pid());
    ASSERT_TRUE(view);
    if (c.clicked) {
      const auto [x, y] = cell(c.clicked);
      Input("move " + std::to_string(view->x + x) + " " + std::to_string(view->y + y));
      Input("click 1");
    }
    Input(c.keys);
    EXPECT_EQ(command->Finish(), 0) << command->Errors();
    EXPECT_NE(command->Output().find(std::string("\ndate=") + c.date + "\n"), std::string::npos) << command->Output();
    outputs.push_back(command->Output());
  }
  // The result, the date and the text handed over, whatever the names.
  EXPECT_EQ(outputs[1], outputs[0]);
  EXPECT_EQ(outputs[2], outputs[0]);
}

}  // namespace
}  // namespace wayland_test
