// Both dialogs run through the command with the locale's names in Cyrillic,
// Japanese and Chinese: their own snapshots show ink where the month's name,
// the weekday header, the labels and the buttons stand, and nowhere the
// missing-glyph box. The snapshots stay in the build folder for a look
// (locale_<dialog>_<locale>.png).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "resources/windows/calendar_controls.h"
#include "resources/windows/regional_controls.h"
#include "runtime/base/window_text.h"
#include "runtime/render/canvas.h"
#include "runtime/render/text_draw.h"
#include "tests/drivers/screen/dialog_points.h"
#include "tests/support/glyph_ink.h"
#include "tests/support/locale_names_run.h"
#include "tests/support/png_file.h"

namespace cwrun::testing {
namespace {

using glyph_test::HoldsTheBox;
using glyph_test::Ink;

struct Part {
  const char* what;
  ControlNumber control;
  int columns = 1;  // each of so many equal columns holds ink
};

struct DialogCase {
  const char* dialog;
  const Font* font;  // the window's
  std::vector<Part> parts;
  bool statusBar;
};

const DialogCase kDialogs[] = {
    {"calendar",
     &screen_test::kCalendarFont,
     {{"caption", veldrin::calendar_controls::kMonthCaption},
      {"header", veldrin::calendar_controls::kWeekdayHeader, 7},
      {"OK", veldrin::calendar_controls::kOkButton},
      {"Today", veldrin::calendar_controls::kTodayButton}},
     true},
    {"calendar1",
     &screen_test::kRegionalFont,
     {{"month", veldrin::regional_controls::kMonthName},
      {"header", veldrin::regional_controls::kWeekdayHeader, 7},
      {"Year", veldrin::regional_controls::kYearLabel},
      {"Month", veldrin::regional_controls::kMonthLabel},
      {"Select", veldrin::regional_controls::kSelectButton},
      {"Close", veldrin::regional_controls::kCloseButton}},
     false},
};
const char* const kLocales[] = {"ru_RU", "ja_JP", "zh_CN"};

constexpr const char* kFaces[] = {"Arial", "Times New Roman"};
constexpr int kSmallestPoints = 6, kLargestPoints = 12;  // the header's smaller sizes included

// A font configuration with only the folders of the window faces' files,
// which lack the Japanese and Chinese characters, and a cache of its own, so
// that no fallback face is remembered from before.
veldrin_host_test::Environment FacesOnly(const std::string& name) {
  namespace fs = std::filesystem;
  // One folder a process: ctest runs this program's tests side by side.
  const fs::path folder =
      fs::path(::testing::TempDir()) / ("veldrin-faces-only-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream config(folder / "fonts.conf");
  config << "<?xml version=\"1.0\"?>\n<fontconfig>\n";
  for (const char* face : {"Arial:bold", "Arial", "Times New Roman"}) {
    const auto found =
        veldrin_host_test::RunProgram({"/bin/sh", "-c", std::string("fc-match -f '%{file}' '") + face + "'"});
    EXPECT_EQ(found.status, 0) << "fc-match: " << found.err;
    config << "  <dir>" << fs::path(found.out).parent_path().string() << "</dir>\n";
  }
  config << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n  <cachedir>" << (folder / "fc").string()
         << "</cachedir>\n</fontconfig>\n";
  return {{"FONTCONFIG_FILE", (folder / "fonts.conf").string()}, {"XDG_CACHE_HOME", (folder / "cache").string()}};
}

// Removes the folder of FacesOnly()'s configuration file.
void RemoveFacesOnly(const std::optional<std::string>& configFile) {
  if (configFile) std::filesystem::remove_all(std::filesystem::path(*configFile).parent_path());
}

void PrintInk(const Ink& ink) {
  std::printf("box %d %d", ink.placed.width, ink.placed.height);
  for (const uint32_t pixel : ink.pixels) std::printf(" %x", pixel);
  std::printf("\n");
}

// The box as the dialogs' faces draw it at the sizes their texts take: what
// they draw for U+FFFF here, and what they draw for a character where no
// other face can stand in, drawn in a process of its own with FacesOnly().
const std::vector<Ink>& Boxes() {
  static const std::vector<Ink> boxes = [] {
    const WindowTextEncoding before = CurrentWindowTextEncoding();
    SetWindowTextEncoding(WindowTextEncoding::Utf8);
    std::vector<Ink> drawn;
    for (const char* face : kFaces)
      for (int points = kSmallestPoints; points <= kLargestPoints; ++points)
        for (int weight : {400, 700})
          drawn.push_back(glyph_test::DrawnAlone({face, points, -1, weight}, 1.0, glyph_test::kNoSuchCharacter));
    // Every test program drops FONTCONFIG_FILE and moves the cache: the
    // drawing process sets them again from these.
    veldrin_host_test::Environment environment;
    for (const auto& [name, value] : FacesOnly("boxes")) environment.emplace_back("BOXES_" + name, value);
    const auto run = veldrin_host_test::RunProgram(
        {std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=LocaleScriptBoxes.*"}, {},
        environment);
    SetWindowTextEncoding(before);
    RemoveFacesOnly(environment.front().second);
    std::istringstream lines(run.out);
    for (std::string word; lines >> word;) {
      if (word != "box") continue;
      Ink ink;
      lines >> ink.placed.width >> ink.placed.height;
      ink.pixels.resize(static_cast<size_t>(std::max(0, ink.placed.width * ink.placed.height)));
      for (uint32_t& pixel : ink.pixels) {
        lines >> std::hex >> pixel >> std::dec;
        ink.inked += pixel != kWhite;
      }
      drawn.push_back(std::move(ink));
    }
    return drawn;
  }();
  return boxes;
}

// In the process Boxes() starts, the faces' own boxes; in the test's own, that
// they were read.
TEST(LocaleScriptBoxes, TheWindowFacesOwnBoxesAreKnown) {
  if (const char* config = std::getenv("BOXES_FONTCONFIG_FILE")) {
    setenv("FONTCONFIG_FILE", config, 1);
    setenv("XDG_CACHE_HOME", std::getenv("BOXES_XDG_CACHE_HOME"), 1);
    SetWindowTextEncoding(WindowTextEncoding::Utf8);
    for (const char* face : kFaces)
      for (int points = kSmallestPoints; points <= kLargestPoints; ++points)
        for (int weight : {400, 700}) PrintInk(glyph_test::DrawnAlone({face, points, -1, weight}, 1.0, "\xE6\x97\xA5"));
    return;
  }
  const size_t sizes = std::size(kFaces) * (kLargestPoints - kSmallestPoints + 1) * 2;
  ASSERT_EQ(Boxes().size(), 2 * sizes);
  // Drawn where no face has the character: not the character itself, as here.
  SetWindowTextEncoding(WindowTextEncoding::Utf8);
  size_t at = sizes;
  for (const char* face : kFaces)
    for (int points = kSmallestPoints; points <= kLargestPoints; ++points)
      for (int weight : {400, 700}) {
        const Ink& box = Boxes()[at++];
        EXPECT_GT(box.inked, 6) << face << " " << points;
        const Ink character = glyph_test::DrawnAlone({face, points, -1, weight}, 1.0, "\xE6\x97\xA5");
        EXPECT_FALSE(character.pixels == box.pixels) << face << " " << points << ": the faces-only drawing shows it";
      }
  SetWindowTextEncoding(WindowTextEncoding::Cp1252);
}

bool AnyBoxIn(const PixelBuffer& image, const Rect& region, uint32_t ground) {
  return std::any_of(Boxes().begin(), Boxes().end(),
                     [&](const Ink& box) { return HoldsTheBox(image, region, ground, box); });
}

uint32_t CommonestColour(const PixelBuffer& image, const Rect& region) {
  std::map<uint32_t, int> counts;
  for (int y = region.y; y < region.Bottom(); ++y)
    for (int x = region.x; x < region.Right(); ++x) ++counts[image.pixels[static_cast<size_t>(y) * image.width + x]];
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

int InkIn(const PixelBuffer& image, const Rect& region, uint32_t ground) {
  int ink = 0;
  for (int y = region.y; y < region.Bottom(); ++y)
    for (int x = region.x; x < region.Right(); ++x)
      ink += image.pixels[static_cast<size_t>(y) * image.width + x] != ground;
  return ink;
}

Rect PixelRect(const Font& font, const dialog_test::ControlState& control) {
  const auto [left, top] = screen_test::PixelOf(font, control.x, control.y);
  const auto [right, bottom] = screen_test::PixelOf(font, control.x + control.w, control.y + control.h);
  return {left, top, right - left, bottom - top};
}

// Ink in the region, in each of its columns, and no box anywhere in it.
void ExpectDrawnText(const PixelBuffer& image, const Rect& region, int columns) {
  const Rect inside = Intersect(region, {0, 0, image.width, image.height});
  ASSERT_FALSE(inside.Empty());
  const uint32_t ground = CommonestColour(image, inside);
  for (int column = 0; column < columns; ++column) {
    const int left = inside.x + inside.width * column / columns,
              right = inside.x + inside.width * (column + 1) / columns;
    EXPECT_GT(InkIn(image, {left, inside.y, right - left, inside.height}, ground), 6) << "column " << column;
  }
  EXPECT_FALSE(AnyBoxIn(image, inside, ground)) << "a missing-glyph box";
}

// A dialog's snapshot, and where each of its parts stands in it.
struct Shown {
  PixelBuffer image;
  std::vector<std::pair<Rect, std::string>> parts;  // with the part's text as dumped
};

Shown RunDialog(const DialogCase& c, const std::string& locale, const std::string& snapshot,
                const veldrin_host_test::Environment& extra = {}) {
  const dialog_test::NamesRun run = dialog_test::RunUnderLocale(
      locale, "locale", {c.dialog, "--date", "2026-12-22", "--scale", "1", "--events", "dump", "--snapshot", snapshot},
      extra);
  Shown shown;
  EXPECT_EQ(run.dumps.size(), 1u) << veldrin_host_test::Describe(run.run);
  if (run.dumps.size() != 1) return shown;
  shown.image = screen_test::ReadPng(snapshot);
  EXPECT_GT(shown.image.width, 0) << "no snapshot " << snapshot;
  int lowest = 0;
  for (const auto& [number, control] : run.dumps[0].controls)
    if (control.visible) lowest = std::max(lowest, PixelRect(*c.font, control).Bottom());
  for (const Part& part : c.parts) {
    const dialog_test::ControlState& control = run.dumps[0].Control(part.control);
    EXPECT_TRUE(control.visible) << part.what;
    shown.parts.emplace_back(PixelRect(*c.font, control), control.text);
  }
  if (c.statusBar)
    shown.parts.emplace_back(Rect{0, lowest, shown.image.width, shown.image.height - lowest}, run.dumps[0].status);
  return shown;
}

class LocaleScriptSnapshot : public ::testing::TestWithParam<const char*> {};

TEST_P(LocaleScriptSnapshot, BothDialogsDrawTheirNamesAndLabelsWithoutBoxes) {
  const std::string locale = GetParam();
  if (!dialog_test::HasTestLocale(locale)) GTEST_SKIP() << locale << " could not be built";
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(std::string(c.dialog) + " " + locale);
    const Shown shown =
        RunDialog(c, locale, std::string(VELDRIN_BINARY_DIR) + "/locale_" + c.dialog + "_" + locale + ".png");
    if (shown.image.width == 0) continue;
    for (size_t part = 0; part < shown.parts.size(); ++part) {
      const auto& [region, text] = shown.parts[part];
      SCOPED_TRACE(part < c.parts.size() ? c.parts[part].what : "status bar");
      EXPECT_NE(text, "");
      ExpectDrawnText(shown.image, region, part < c.parts.size() ? c.parts[part].columns : 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleScriptSnapshot, ::testing::ValuesIn(kLocales));

// Where the only fonts are the window faces' own, which lack the Japanese
// and Chinese characters, the same look finds the box in every part whose
// text has them: the test above would see a box that is drawn. The last
// snapshot stays as locale_boxes_<locale>.png.
TEST(ScriptBoxFinder, WithoutAFaceForTheScriptTheBoxesAreFound) {
  for (const std::string locale : {"ja_JP", "zh_CN"}) {
    if (!dialog_test::HasTestLocale(locale)) GTEST_SKIP() << locale << " could not be built";
    const veldrin_host_test::Environment facesOnly = FacesOnly(locale);
    const std::string snapshot = std::string(VELDRIN_BINARY_DIR) + "/locale_boxes_" + locale + ".png";
    for (const DialogCase& c : kDialogs) {
      SCOPED_TRACE(std::string(c.dialog) + " " + locale);
      const Shown shown = RunDialog(c, locale, snapshot, facesOnly);
      for (const auto& [region, text] : shown.parts) {
        SCOPED_TRACE(text);
        const bool ascii =
            std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
        if (ascii) continue;
        const Rect inside = Intersect(region, {0, 0, shown.image.width, shown.image.height});
        EXPECT_TRUE(AnyBoxIn(shown.image, inside, CommonestColour(shown.image, inside))) << "no box in " << snapshot;
      }
    }
    RemoveFacesOnly(facesOnly.front().second);
  }
}

// The box is found beside other letters, in the dialogs' faces and text
// colours; letters alone are not taken for it.
TEST(ScriptBoxFinder, TheBoxIsFoundBesideLettersAndNoLetterIsTakenForIt) {
  SetWindowTextEncoding(WindowTextEncoding::Utf8);
  const Rect all{0, 0, 120, 30};
  const auto drawn = [&](const Font& font, const std::string& text, uint32_t colour) {
    PixelBuffer image{all.width, all.height,
                      std::vector<uint32_t>(static_cast<size_t>(all.width) * all.height, kLightGray)};
    Canvas canvas(image);
    DrawText(canvas, font, 1.0, text, {3, 3, 110, 24}, {}, colour);
    return image;
  };
  for (const Font* font : {&screen_test::kCalendarFont, &screen_test::kRegionalFont}) {
    SCOPED_TRACE(font->face);
    for (const uint32_t colour : {kBlack, Rgb(0, 0, 128), Rgb(255, 0, 0)}) {
      EXPECT_TRUE(AnyBoxIn(drawn(*font, std::string("\xD0\x94") + glyph_test::kNoSuchCharacter + "12", colour), all,
                           kLightGray));
      EXPECT_FALSE(AnyBoxIn(drawn(*font, "\xD0\x94\xE6\x9C\x88\xE6\x97\xA5 0123456789 OK", colour), all, kLightGray));
    }
  }
  SetWindowTextEncoding(WindowTextEncoding::Cp1252);
}

}  // namespace
}  // namespace cwrun::testing
