// The cache of resolved font files: an answer is believed only while the
// font file and everything fontconfig reads are as they were when it was
// written, and only when it names a font file in a font folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/render/font_file_cache.h"
#include "tests/support/scoped_environment.h"

namespace cwrun::testing {
namespace {

namespace fs = std::filesystem;

// SetUp skips when either file is absent, so the tests can count on real paths inside a font
// folder the cache accepts.
const std::string kRegular = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
const std::string kBold = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";

// A home of the test's own, so that the user's fontconfig files do not count.
class FontCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp before the home is made, and TearDown still runs; remove_all
    // does not mind a folder that is not there.
    if (!fs::exists(kRegular) || !fs::exists(kBold)) GTEST_SKIP() << "Liberation Sans is not installed";
    // A run that ended early under the same process id may have left its folder behind, and its
    // cache file would count as an answer.
    fs::remove_all(home_);
    fs::create_directories(home_);
    // Asked for only now, because the path follows XDG_CACHE_HOME, which the members below have
    // already set by the time SetUp runs.
    path_ = FontCachePath();
  }
  void TearDown() override { fs::remove_all(home_); }

  // The flag in each key asks for the bold face: false leads to the regular file, true to the bold
  // one.
  FontAnswers Answers() const {
    return {{{"Arial", false}, FontFile{kRegular, 0, false}}, {{"Arial", true}, FontFile{kBold, 0, false}}};
  }
  std::string Contents() const {
    std::ifstream in(path_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The stream is a temporary, closed at the end of the statement, so the contents are in the file
  // before the next read.
  void Store(const std::string& contents) const {
    std::ofstream(path_, std::ios::trunc) << contents;
  }

  // Must stay ahead of the environment members, which are initialised in order of declaration and
  // build their values from it. The process id keeps test processes running at the same time
  // apart.
  fs::path home_ = fs::temp_directory_path() / ("veldrin-font-cache-" + std::to_string(getpid()));
  ScopedEnvironment homeVariable_{"HOME", home_.string()};
  ScopedEnvironment config_{"XDG_CONFIG_HOME", (home_ / "config").string()};
  ScopedEnvironment cache_{"XDG_CACHE_HOME", (home_ / "cache").string()};
  ScopedEnvironment data_{"XDG_DATA_HOME", (home_ / "data").string()};
  // Values from the surrounding shell must not reach the tests, since answers hold only under the
  // fontconfig variables they were written under.
  ScopedEnvironment file_{"FONTCONFIG_FILE", nullptr};
  ScopedEnvironment configPath_{"FONTCONFIG_PATH", nullptr};
  std::string path_;
};

TEST_F(FontCacheTest, WrittenAnswersAreReadBackAndNothingElseIsLeftBeside) {
  EXPECT_EQ(path_, (home_ / "cache" / "veldrin" / "font-files").string());
  EXPECT_TRUE(ReadFontCache(path_).empty()) << "no file yet";
  WriteFontCache(path_, Answers());
  const FontAnswers read = ReadFontCache(path_);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read.at({"Arial", false}).path, kRegular);
  EXPECT_EQ(read.at({"Arial", true}).path, kBold);
  int entries = 0;
  // Counts whatever lies beside the cache file: a temporary file left behind would make it 2.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fs::path(path_).parent_path())) ++entries;
  EXPECT_EQ(entries, 1) << "the temporary file was renamed into place";
}

// None of the five files exists at first, so the cache has to notice something appearing where
// there was nothing, not just a changed time.
TEST_F(FontCacheTest, AChangeToWhatFontconfigReadsDropsEveryAnswer) {
  const struct {
    const char* what;
    fs::path created;
  } changes[] = {
      {"the user's configuration", home_ / "config" / "fontconfig" / "fonts.conf"},
      {"a file in the user's conf.d", home_ / "config" / "fontconfig" / "conf.d" / "99-mine.conf"},
      {"the user's fontconfig cache", home_ / "cache" / "fontconfig" / "cache-8"},
      {"the user's font folder", home_ / "data" / "fonts" / "New.ttf"},
      {"the old-style configuration", home_ / ".fonts.conf"},
  };
  for (const auto& change : changes) {
    // Written anew each round, because the files of earlier rounds stay. In the second round
    // fonts.conf is already there and part of the stamped state, so only conf.d can drop the
    // answers.
    WriteFontCache(path_, Answers());
    ASSERT_EQ(ReadFontCache(path_).size(), 2u) << change.what;
    fs::create_directories(change.created.parent_path());
    std::ofstream(change.created) << "<fontconfig/>";
    EXPECT_TRUE(ReadFontCache(path_).empty()) << change.what;
  }
}

// Fontconfig rescans each folder it scanned, subfolders included, when its
// time changes; so does the cache.
TEST_F(FontCacheTest, AChangeInAFolderFontconfigScannedDropsEveryAnswer) {
  // Of the two folders only this one is created before the cache is written; the other is named to
  // the cache while it does not exist.
  const fs::path sub = home_ / "data" / "fonts" / "sub";
  const fs::path later = home_ / "data" / "fonts" / "later";
  fs::create_directories(sub);
  const struct {
    const char* what;
    fs::path created;
  } changes[] = {
      {"a font added to a subfolder", sub / "New.ttf"},
      {"a subfolder that was not there", later / "New.ttf"},
  };
  for (const auto& change : changes) {
    WriteFontCache(path_, Answers(), {sub.string(), later.string()});
    ASSERT_EQ(ReadFontCache(path_).size(), 2u) << change.what;
    fs::create_directories(change.created.parent_path());
    std::ofstream(change.created) << "font";
    EXPECT_TRUE(ReadFontCache(path_).empty()) << change.what;
  }
  // Only what was stamped counts: a folder fontconfig did not name changes nothing.
  WriteFontCache(path_, Answers(), {sub.string()});
  // This also changes the home folder itself, so the check below shows that the home's own time
  // does not count either.
  fs::create_directories(home_ / "elsewhere");
  std::ofstream(home_ / "elsewhere" / "New.ttf") << "font";
  EXPECT_EQ(ReadFontCache(path_).size(), 2u);
}

TEST_F(FontCacheTest, AFontFileThatChangedIsResolvedAgain) {
  // A font in the user's folder, edited after the answer was written.
  const fs::path font = home_ / "data" / "fonts" / "Mine.ttf";
  // The folder and the copy come before the write: adding the font later would change the folder
  // and drop the answer for another reason.
  fs::create_directories(font.parent_path());
  fs::copy_file(kRegular, font);
  WriteFontCache(path_, {{{"Mine", false}, FontFile{font.string(), 0, false}}});
  ASSERT_EQ(ReadFontCache(path_).size(), 1u);
  // Appending alters the font's size and time but not its folder's time, so only the stamp of the
  // file itself can drop the answer.
  std::ofstream(font, std::ios::app) << "more";
  EXPECT_TRUE(ReadFontCache(path_).empty());
}

TEST_F(FontCacheTest, DamagedOrHostileContentsAreNotBelieved) {
  WriteFontCache(path_, Answers());
  const std::string good = Contents();
  // Everything ahead of the first face line: the header and the stamps, still valid, so that each
  // case below fails by its own line alone.
  const std::string stamps = good.substr(0, good.find("font\t"));
  const std::string faces = good.substr(stamps.size(), good.find("fallback\t") - stamps.size());
  // Builds a face line whose stamp is right for the file as it is now, leaving only the path or
  // the given fields to be refused. The stamp is seconds, a dot, nanoseconds without padding, a
  // colon and the size: 100 bytes changed at 5 s and 7 ns give 5.7:100.
  const auto answer = [](const std::string& path, const std::string& rest = "0\t0\t0") {
    struct stat info {};
    stat(path.c_str(), &info);
    return "font\tArial\t" + rest + "\t" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec) + ":" + std::to_string(info.st_size) + "\t" + path + "\n";
  };
  const struct {
    const char* what;
    std::string contents;
  } hostile[] = {
      {"empty", ""},
      {"garbage", "\x7f" "ELF\x02\x01\x01 garbage\n"},
      {"cut off in its last line", good.substr(0, good.size() - 5)},
      {"another header", "veldrin font files 9\n" + good.substr(good.find('\n') + 1)},
      {"a file outside the font folders", stamps + answer("/etc/passwd")},
      {"a way out of a font folder", stamps + answer("/usr/share/fonts/../../../etc/passwd")},
      {"a relative path", stamps + "font\tArial\t0\t0\t0\t1.0:1\tusr/share/fonts/a.ttf\n"},
      {"a folder in a font folder", stamps + answer("/usr/share/fonts/truetype")},
      {"a stale stamp", stamps + "font\tArial\t0\t0\t0\t1.0:1\t" + kRegular + "\n"},
      {"an index that is no number", stamps + answer(kRegular, "0\t0\tx")},
      {"a flag that is no flag", stamps + answer(kRegular, "2\t0\t0")},
      {"too few fields", stamps + "font\tArial\t0\n"},
      {"too large", good + std::string(300000, '#') + "\n"},
  };
  for (const auto& entry : hostile) {
    Store(entry.contents);
    // Only the regular Arial is looked up, the key the made-up lines claim. The contents that are
    // too large start with the good lines, and even those must not count.
    EXPECT_EQ(ReadFontCache(path_).count({"Arial", false}), 0u) << entry.what;
  }
  // The good answers are believed again once the file is whole.
  Store(good);
  // Shows that the stamps held throughout, so the refusals above came from the contents and not
  // from a change in the home.
  EXPECT_EQ(ReadFontCache(path_).size(), 2u);
}

TEST_F(FontCacheTest, ALinkInPlaceOfTheFileIsNotFollowed) {
  WriteFontCache(path_, Answers());
  const std::string elsewhere = (home_ / "elsewhere").string();
  // The moved file keeps its good contents, so nothing but the link can be the reason for the
  // empty answer.
  fs::rename(path_, elsewhere);
  fs::create_symlink(elsewhere, path_);
  EXPECT_TRUE(ReadFontCache(path_).empty());
}

TEST_F(FontCacheTest, AnswersOutsideTheFontFoldersAreNotWritten) {
  WriteFontCache(path_, {{{"Odd", false}, FontFile{"/etc/passwd", 0, false}},
                         {{"Arial", false}, FontFile{kRegular, 0, false}}});
  EXPECT_EQ(Contents().find("/etc/passwd"), std::string::npos);
  // The refused answer is left out by itself; the one written with it is kept.
  EXPECT_EQ(ReadFontCache(path_).size(), 1u);
}

TEST_F(FontCacheTest, AnswersHoldOnlyUnderTheFontconfigVariablesTheyWereFoundUnder) {
  {
    ScopedEnvironment own("FONTCONFIG_FILE", "/etc/fonts/fonts.conf");
    // The variables do not change the path: every configuration shares one file, and what it was
    // written under is checked on reading.
    EXPECT_EQ(FontCachePath(), path_);
    WriteFontCache(path_, Answers());
    EXPECT_EQ(ReadFontCache(path_).size(), 2u);
    // Set after the write, so the answers no longer match. It is undone before the outer variable,
    // in reverse order of declaration.
    ScopedEnvironment other("FONTCONFIG_PATH", "/etc/fonts");
    EXPECT_TRUE(ReadFontCache(path_).empty());
  }
  EXPECT_TRUE(ReadFontCache(path_).empty()) << "written under another configuration";
  // A value with a line break yields an empty path instead of a cache file.
  ScopedEnvironment unwritable("FONTCONFIG_FILE", "/tmp/a\nb.conf");
  EXPECT_EQ(FontCachePath(), "");
}

// What draws a character the window's face lacks is kept beside the faces,
// as is the answer that no font has it; a line that does not hold is dropped
// alone.
TEST_F(FontCacheTest, FallbackAnswersAreKeptFoundOrNotAndOnlyWhileTheyHold) {
  // A key is language, character and bold flag. An empty optional records that no font has the
  // character, which is an answer too and must survive the round trip.
  const FallbackAnswers fallbacks{{{"ja", U'\u5E74', false}, FontFile{kRegular, 0, false}},
                                  {{"zh-cn", U'\u661F', true}, FontFile{kBold, 0, true}},
                                  {{"-", U'\U0010FFFF', false}, std::nullopt},
                                  {{"ru", U'\u0414', false}, FontFile{"/etc/passwd", 0, false}}};
  WriteFontCache(path_, Answers(), {}, CurrentFontCacheEnvironment(), fallbacks);
  EXPECT_EQ(Contents().find("/etc/passwd"), std::string::npos) << "no answer outside the font folders";
  FontCacheAnswers read = ReadFontCacheAnswers(path_);
  EXPECT_EQ(read.faces.size(), 2u);
  FallbackAnswers expected = fallbacks;
  expected.erase({"ru", U'\u0414', false});
  EXPECT_EQ(read.fallbacks, expected);

  const std::string good = Contents();
  const std::string stamps = good.substr(0, good.find("font\t"));
  // Faces stand between the stamps and the fallbacks: with the first face line at 200 and the
  // first fallback at 380, this takes 180 characters from 200.
  const std::string faces = good.substr(stamps.size(), good.find("fallback\t") - stamps.size());
  // Characters are written in hexadecimal, so 110000 is one past the last, 10FFFF.
  const struct {
    const char* what;
    std::string line;
  } hostile[] = {
      {"past the last character", "fallback\tja\t0\t110000\t-\n"},
      {"a character that is no number", "fallback\tja\t0\t5g74\t-\n"},
      {"a language of other letters", "fallback\tJA\t0\t5e74\t-\n"},
      {"a stale stamp", "fallback\tja\t0\t5e74\t0\t0\t1.0:1\t" + kRegular + "\n"},
      {"a file outside the font folders", "fallback\tja\t0\t5e74\t0\t0\t-\t/etc/passwd\n"},
      {"neither found nor not", "fallback\tja\t0\t5e74\tx\n"},
      {"too few fields", "fallback\tja\t0\n"},
  };
  for (const auto& entry : hostile) {
    // The bad line goes ahead of the faces, although the writer puts fallbacks after them: a
    // reader that gave up at it would lose the faces and fail the second check.
    Store(stamps + entry.line + faces);
    read = ReadFontCacheAnswers(path_);
    EXPECT_TRUE(read.fallbacks.empty()) << entry.what;
    EXPECT_FALSE(read.faces.empty()) << entry.what << ": the other answers still hold";
  }
}

// More characters than the file can hold do not cost the faces their answers.
TEST_F(FontCacheTest, FallbacksPastTheFilesSizeAreLeftOutAndTheFacesKept) {
  FallbackAnswers many;
  // The path alone is 63 characters, so 5000 lines need over 315000, more than the 300000 extra
  // that made a file too large above.
  for (char32_t character = 0x4E00; character < 0x4E00 + 5000; ++character)
    many[{"ja", character, false}] = FontFile{kRegular, 0, false};
  WriteFontCache(path_, Answers(), {}, CurrentFontCacheEnvironment(), many);
  const FontCacheAnswers read = ReadFontCacheAnswers(path_);
  EXPECT_EQ(read.faces.size(), 2u);
  // Loose limits on purpose: how many lines fit depends on the length of the stamps, but some must
  // be kept and some left out.
  EXPECT_GT(read.fallbacks.size(), 100u);
  EXPECT_LT(read.fallbacks.size(), many.size());
}

}  // namespace
}  // namespace cwrun::testing
