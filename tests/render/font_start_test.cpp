// How the command finds its fonts: fontconfig is loaded only when the cache
// of font files cannot answer, FreeType only when the glyph cache cannot,
// what is drawn is the same either way, and a run that works says nothing on
// stderr whatever the locale variables hold.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/command_runner.h"

namespace veldrin_host_test {
namespace {

namespace fs = std::filesystem;

class FontStart : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(home_);
    fs::create_directories(home_);
  }
  void TearDown() override { fs::remove_all(home_); }

  // The headless run of the brief's start, with the loader naming each library it loads.
  CommandRun Run(const std::string& snapshot, const Environment& more = {},
                 const std::vector<std::string>& options = {}) const {
    Environment environment{{"HOME", home_.string()},
                            {"XDG_CACHE_HOME", (home_ / "cache").string()},
                            {"XDG_CONFIG_HOME", (home_ / "config").string()},
                            {"XDG_DATA_HOME", (home_ / "data").string()},
                            {"FONTCONFIG_FILE", std::nullopt},
                            {"FONTCONFIG_PATH", std::nullopt},
                            {"LD_DEBUG", std::nullopt}};
    environment.insert(environment.end(), more.begin(), more.end());
    std::vector<std::string> arguments{"calendar", "--events", "key Enter", "--snapshot", (home_ / snapshot).string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return RunCommand(arguments, {}, environment);
  }
  CommandRun RunNamingLibraries(const std::string& snapshot, const std::vector<std::string>& options = {}) const {
    return Run(snapshot, {{"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", (home_ / "loads").string()}}, options);
  }
  bool Loaded(const std::string& library) const {
    for (const auto& entry : fs::directory_iterator(home_)) {
      if (entry.path().filename().string().rfind("loads", 0) != 0) continue;
      std::ifstream in(entry.path());
      const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (text.find("file=" + library) != std::string::npos) return true;
    }
    return false;
  }
  void ForgetLoads() const {
    for (const auto& entry : fs::directory_iterator(home_))
      if (entry.path().filename().string().rfind("loads", 0) == 0) fs::remove(entry.path());
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(home_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The process id keeps test processes running side by side out of each other's directory.
  fs::path home_ = fs::temp_directory_path() / ("veldrin-font-start-" + std::to_string(getpid()));
};

TEST_F(FontStart, FontconfigIsLoadedOnlyWhenTheCacheCannotAnswer) {
  const CommandRun first = RunNamingLibraries("first.png");
  ASSERT_EQ(first.status, 0) << Describe(first);
  EXPECT_TRUE(Loaded("libfontconfig.so.1")) << "nothing was cached yet";
  EXPECT_TRUE(fs::exists(home_ / "cache" / "veldrin" / "font-files"));
  ForgetLoads();

  const CommandRun second = RunNamingLibraries("second.png");
  ASSERT_EQ(second.status, 0) << Describe(second);
  EXPECT_FALSE(Loaded("libfontconfig.so.1")) << "the cache answered";
  EXPECT_FALSE(Loaded("libfreetype.so.6")) << "every glyph was cached";
  EXPECT_EQ(Read("second.png"), Read("first.png")) << "the same fonts either way";
  ForgetLoads();

  // A configuration of the user's own makes the answers stale.
  fs::create_directories(home_ / "config" / "fontconfig");
  std::ofstream(home_ / "config" / "fontconfig" / "fonts.conf") << "<?xml version=\"1.0\"?><fontconfig/>\n";
  const CommandRun third = RunNamingLibraries("third.png");
  ASSERT_EQ(third.status, 0) << Describe(third);
  EXPECT_TRUE(Loaded("libfontconfig.so.1")) << "the configuration changed";
  EXPECT_EQ(Read("third.png"), Read("first.png"));
}

// Byte for byte the same frame whether FreeType drew it now or a start before.
TEST_F(FontStart, ColdAndWarmStartsDrawTheSameAtEveryScale) {
  for (const char* scale : {"1", "2", "3"}) {
    SCOPED_TRACE(std::string("scale ") + scale);
    fs::remove_all(home_ / "cache");
    const CommandRun cold = RunNamingLibraries("cold.png", {"--scale", scale});
    ASSERT_EQ(cold.status, 0) << Describe(cold);
    EXPECT_TRUE(Loaded("libfreetype.so.6"));
    ForgetLoads();
    const CommandRun warm = RunNamingLibraries("warm.png", {"--scale", scale});
    ASSERT_EQ(warm.status, 0) << Describe(warm);
    EXPECT_FALSE(Loaded("libfreetype.so.6")) << "drawn from the glyph cache";
    EXPECT_TRUE(Read("cold.png") == Read("warm.png"));
    ForgetLoads();
  }
}

// A month never shown before has glyphs the cache lacks: FreeType draws
// those, beside the cached ones, as a cold start draws them all.
TEST_F(FontStart, GlyphsTheCacheLacksAreDrawnAsAColdStartDrawsThem) {
  const std::vector<std::string> nextYear{"--date", "2027-08-09"};
  ASSERT_EQ(Run("first.png").status, 0);
  const CommandRun partly = RunNamingLibraries("partly.png", nextYear);
  ASSERT_EQ(partly.status, 0) << Describe(partly);
  EXPECT_TRUE(Loaded("libfreetype.so.6")) << "August 2027 has digits and letters December 2026 has not";
  fs::remove_all(home_ / "cache");
  ASSERT_EQ(Run("cold.png", {}, nextYear).status, 0);
  EXPECT_TRUE(Read("partly.png") == Read("cold.png"));
}

TEST_F(FontStart, ADamagedCacheIsResolvedAgainAndRewritten) {
  ASSERT_EQ(Run("first.png").status, 0);
  const fs::path cache = home_ / "cache" / "veldrin" / "font-files";
  std::string contents = Read("cache/veldrin/font-files");
  // Every answer now points at a file that is no font.
  for (size_t at = contents.find("/usr/share/fonts/"); at != std::string::npos;
       at = contents.find("/usr/share/fonts/", at + 1)) {
    // A path runs to the end of its line. Without a final newline `end` is npos, and replace stops
    // at the end of the string.
    const size_t end = contents.find('\n', at);
    contents.replace(at, end - at, "/etc/passwd");
  }
  std::ofstream(cache, std::ios::trunc) << contents;
  const CommandRun run = Run("second.png");
  ASSERT_EQ(run.status, 0) << Describe(run);
  EXPECT_EQ(Read("second.png"), Read("first.png"));
  EXPECT_EQ(Read("cache/veldrin/font-files").find("/etc/passwd"), std::string::npos);
}

TEST_F(FontStart, AWorkingRunSaysNothingOnStderrWhateverTheLocaleHolds) {
  // A path, a 102400-character name, an unknown locale and a plain one; each goes into both
  // variables, eight runs in all.
  const std::string values[] = {"/tmp", std::string(100 * 1024, 'x'), "xx_YY.UTF-8@bogus", "C"};
  for (const std::string& value : values) {
    for (const char* variable : {"LC_ALL", "LANG"}) {
      fs::remove_all(home_ / "cache");  // so that fontconfig starts and reads the locale
      // LC_ALL overrides LANG, so it is cleared when LANG is the one under test.
      const Environment locale = std::string(variable) == "LC_ALL"
                                     ? Environment{{"LC_ALL", value}}
                                     : Environment{{"LC_ALL", std::nullopt}, {"LANG", value}};
      const CommandRun run = Run("shot.png", locale);
      EXPECT_EQ(run.status, 0) << variable << "=" << value.substr(0, 20) << "\n" << Describe(run);
      EXPECT_TRUE(run.err.empty()) << variable << "=" << value.substr(0, 20) << ": " << run.err.substr(0, 200);
      EXPECT_EQ(run.out, "2026-12-22\n");
    }
  }
}

}  // namespace
}  // namespace veldrin_host_test
