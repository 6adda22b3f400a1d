// UTF-8 window texts in the scripts the locale's own names come in, drawn with
// the real fonts: every character shows ink, drawn by the window's face or by
// the face fontconfig chooses for it, none as the missing-glyph box, and a
// text measures as wide as it is drawn.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/base/window_text.h"
#include "runtime/render/canvas.h"
#include "runtime/render/font_files.h"
#include "runtime/render/fonts.h"
#include "runtime/render/render.h"
#include "runtime/render/text_cache.h"
#include "runtime/render/text_draw.h"
#include "tests/host/command_runner.h"
#include "tests/support/glyph_ink.h"
#include "tests/support/file_contents.h"

namespace cwrun::testing {
namespace {

using glyph_test::DrawnAlone;
using glyph_test::DrawnAsTheBox;
using glyph_test::Ink;
using glyph_test::kNoSuchCharacter;

struct ScriptCase {
  const char* what;
  const char* text;
};
const ScriptCase kTexts[] = {
    {"Russian", "\xD0\x94\xD0\xB5\xD0\xBA\xD0\xB0\xD0\xB1\xD1\x80\xD1\x8C 2026"},  // Декабрь 2026
    {"Polish", "Grudzie\xC5\x84 \xC5\x9Aroda \xC5\x81\xC3\xB3\xC5\xBA"},             // Grudzień Środa Łóź
    {"Japanese", "2026\xE5\xB9\xB4" "12\xE6\x9C\x88 \xE6\x97\xA5\xE6\x9C\x88\xE7\x81\xAB"
                 " \xE4\xBB\x8A\xE6\x97\xA5"},                                      // 2026年12月 日月火 今日
    {"Chinese", "\xE5\x8D\x81\xE4\xBA\x8C\xE6\x9C\x88 \xE6\x98\x9F\xE6\x9C\x9F\xE4\xB8\x89"
                " \xE7\xA1\xAE\xE5\xAE\x9A"},                                       // 十二月 星期三 确定
    {"broken sequence", "Ab\xC3(\xFF" "z"},
};

// Window texts are UTF-8 while it lives, whatever ends the test.
struct Utf8Texts {
  Utf8Texts() { SetWindowTextEncoding(WindowTextEncoding::Utf8); }
  ~Utf8Texts() { SetWindowTextEncoding(WindowTextEncoding::Cp1252); }
};

class ScriptText : public ::testing::TestWithParam<double> {
 protected:
  Utf8Texts utf8_;
  const Font font_{};  // the windows' own
};

TEST_P(ScriptText, EveryCharacterIsDrawnWithInkAndNoneAsTheMissingBox) {
  const double scale = GetParam();
  const Ink box = DrawnAlone(font_, scale, kNoSuchCharacter);
  ASSERT_GT(box.inked, 0) << "the missing-glyph box itself shows";
  for (const ScriptCase& c : kTexts) {
    const std::string_view text = c.text;
    for (size_t at = 0; at < text.size();) {
      char32_t character;
      const size_t length = NextWindowCharacter(text.substr(at), character);
      const std::string_view one = text.substr(at, length);
      at += length;
      if (character == ' ') continue;
      SCOPED_TRACE(std::string(c.what) + " U+" + std::to_string(static_cast<uint32_t>(character)));
      const Ink ink = DrawnAlone(font_, scale, one);
      EXPECT_GT(ink.inked, 2) << "drawn with ink";
      EXPECT_FALSE(DrawnAsTheBox(ink, box)) << "drawn as the missing-glyph box (fonts-droid-fallback installed?)";
      if (length > 1) {
        SetWindowTextEncoding(WindowTextEncoding::Cp1252);
        const Ink bytes = DrawnAlone(font_, scale, one);
        SetWindowTextEncoding(WindowTextEncoding::Utf8);
        EXPECT_NE(bytes.pixels, ink.pixels) << "drawn as one character, not as its bytes";
      }
    }
  }
}

// What a text measures at scale 1 is the box it is drawn in, and about the
// widths of its characters drawn one by one.
TEST_P(ScriptText, ATextMeasuresWhatItsCharactersDraw) {
  const double scale = GetParam();
  for (const ScriptCase& c : kTexts) {
    SCOPED_TRACE(c.what);
    const Rect wide{0, 0, 4000, 200};
    const Rect placed = PlaceText(font_, scale, c.text, wide, {});
    if (scale == 1.0) {
      const MeasuredText measured = MeasuredTextOf(font_, c.text);
      ASSERT_TRUE(measured.sized);
      EXPECT_EQ(measured.width, placed.width);
      EXPECT_EQ(measured.height, placed.height);
    }
    const std::string_view text = c.text;
    int alone = 0, characters = 0;
    for (size_t at = 0; at < text.size(); ++characters) {
      char32_t character;
      const size_t length = NextWindowCharacter(text.substr(at), character);
      alone += PlaceText(font_, scale, std::string("x") + std::string(text.substr(at, length)) + "x", wide, {}).width -
               PlaceText(font_, scale, "xx", wide, {}).width;
      at += length;
    }
    EXPECT_NEAR(placed.width, alone, 2 * scale * characters) << "the line is its characters' advances";
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScriptText, ::testing::Values(1.0, 2.0));

// All the texts as one snapshot, each line inked where it was placed, and
// kept for a look (script_texts.png in the build folder).
TEST(ScriptTextSnapshot, EachLineIsDrawnWhereItWasPlaced) {
  const Utf8Texts utf8;
  const Font font{};
  constexpr double kScale = 2.0;
  const int lineHeight = TextLineHeight(font, kScale) + 6;
  const int count = static_cast<int>(std::size(kTexts));
  PixelBuffer buffer{420, lineHeight * count + 8, std::vector<uint32_t>(420 * static_cast<size_t>(lineHeight * count + 8), kWhite)};
  Canvas canvas(buffer);
  for (int line = 0; line < count; ++line) {
    SCOPED_TRACE(kTexts[line].what);
    const Rect box{6, 4 + line * lineHeight, 408, lineHeight};
    const Rect drawn = DrawText(canvas, font, kScale, kTexts[line].text, box, {}, kBlack);
    ASSERT_GT(drawn.width, 0);
    int inked = 0;
    for (int y = box.y; y < box.Bottom(); ++y)
      for (int x = box.x; x < box.Right(); ++x) {
        const bool ink = buffer.pixels[static_cast<size_t>(y) * buffer.width + x] != kWhite;
        inked += ink;
        if (ink) {
          EXPECT_GE(x, drawn.x);
          EXPECT_LT(x, drawn.Right());
        }
      }
    EXPECT_GT(inked, drawn.width) << "ink along the line";
  }
  const std::string snapshot = std::string(VELDRIN_BINARY_DIR) + "/script_texts.png";
  EXPECT_TRUE(WritePng(buffer, snapshot).Ok());
}

// The same bytes drawn as code page 1252 are other characters: the caches
// keep the two apart.
TEST(ScriptTextSnapshot, TheSameBytesInEachEncodingAreDrawnApart) {
  const Font font{};
  const std::string bytes = "\xC5\x9A";  // Ś in UTF-8; Å and š in code page 1252
  const Rect wide{0, 0, 400, 100};
  const int asCp1252 = PlaceText(font, 1.0, bytes, wide, {}).width;
  int asUtf8 = 0, measuredUtf8 = 0;
  {
    const Utf8Texts utf8;
    asUtf8 = PlaceText(font, 1.0, bytes, wide, {}).width;
    measuredUtf8 = MeasuredTextOf(font, bytes).width;
  }
  EXPECT_LT(asUtf8, asCp1252) << "one letter, not two";
  EXPECT_EQ(measuredUtf8, asUtf8);
  EXPECT_EQ(MeasuredTextOf(font, bytes).width, asCp1252);
}

// What a start of its own draws, in the process the test below starts: the
// caches written where it says, and whether fontconfig was needed.
void DrawTheTextsAsAStart(const char* home) {
  // Every test program moves HOME under the build folder: moved again here.
  setenv("HOME", home, 1);
  setenv("XDG_CACHE_HOME", (std::string(home) + "/cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
  const Utf8Texts utf8;
  size_t drawn = 0;
  for (const ScriptCase& c : kTexts)
    for (const uint32_t pixel : DrawnAlone(Font{}, 1.0, c.text).pixels) drawn = drawn * 31 + pixel;
  SaveGlyphCaches();
  std::printf("fontconfig=%d drawn=%zx\n", FontconfigStarted() ? 1 : 0, drawn);
}

// The fallback faces are remembered as the window's own are: a second start
// draws the same without asking fontconfig.
TEST(ScriptFontStart, AWarmStartDrawsTheScriptsWithoutFontconfig) {
  if (const char* home = std::getenv("SCRIPT_START_HOME")) return DrawTheTextsAsAStart(home);
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / ("veldrin-script-start-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  const veldrin_host_test::Environment environment{{"SCRIPT_START_HOME", home.string()},
                                                   {"FONTCONFIG_PATH", std::nullopt},
                                                   {"LC_ALL", std::nullopt},
                                                   {"LC_TIME", "ja_JP.UTF-8"}};
  const std::vector<std::string> start{fs::read_symlink("/proc/self/exe").string(),
                                       "--gtest_filter=ScriptFontStart.AWarmStartDrawsTheScriptsWithoutFontconfig"};
  const auto report = [](const veldrin_host_test::CommandRun& run) {
    const size_t at = run.out.find("fontconfig=");
    return at == std::string::npos ? std::string() : run.out.substr(at, run.out.find('\n', at) - at);
  };
  const veldrin_host_test::CommandRun cold = veldrin_host_test::RunProgram(start, {}, environment);
  const veldrin_host_test::CommandRun warm = veldrin_host_test::RunProgram(start, {}, environment);
  const bool fallbacksKept = veldrin_test::ReadWholeFile(home / "cache" / "veldrin" / "font-files").find("\nfallback\tja-jp\t") !=
                            std::string::npos;
  fs::remove_all(home);
  EXPECT_TRUE(fallbacksKept);
  ASSERT_EQ(cold.status, 0) << cold.out << cold.err;
  ASSERT_EQ(warm.status, 0) << warm.out << warm.err;
  EXPECT_EQ(report(cold).rfind("fontconfig=1 ", 0), 0u) << report(cold);
  EXPECT_EQ(report(warm).rfind("fontconfig=0 ", 0), 0u) << report(warm);
  EXPECT_EQ(report(warm).substr(13), report(cold).substr(13)) << "the same pixels either way";
}

}  // namespace
}  // namespace cwrun::testing
