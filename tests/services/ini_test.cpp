/*
 * Checks how entries are read from INI files and where the answer comes from when there is no such
 * file. The tests write small files into a fresh temporary directory and compare what the lookup
 * returns with a default that could not come from the file. The later tests steer the choice of
 * the default file through the override and environment variables, and then the fallback to the
 * locale's date format. The override is process-wide state, so the fixture clears it on both sides
 * of each test.
 */
#include "runtime/services/ini.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scoped_environment.h"

namespace cwrun {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class Ini : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so after the call the pattern itself holds
    // the name of the created directory.
    std::string pattern = (fs::temp_directory_path() / "veldrin-ini-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    SetDefaultIniOverride(std::nullopt);
  }
  void TearDown() override {
    SetDefaultIniOverride(std::nullopt);
    // The overload that takes an error code does not throw on a file system error, so a failed
    // cleanup cannot break the test run.
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }

  std::string Write(const std::string& name, const std::string& content) {
    const fs::path path = directory_ / name;
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // file before a caller reads the path. Binary mode keeps the CR and LF bytes as given.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  std::string Missing() const { return (directory_ / "missing.ini").string(); }

  // The one entry most tests look for, read from a file holding content.
  std::string ReadDate(const std::string& content) {
    // The word "default" differs from the empty string, so an entry that is present but empty can
    // be told from one that is absent.
    return ReadIniEntry("Intl", "iDate", "default", Write("win.ini", content));
  }

  fs::path directory_;
};

TEST_F(Ini, FindsEntriesOfTheSection) {
  const std::string file = Write("win.ini", "[Intl]\nsDate=.\niDate=1\n[Other]\nx=y\n");
  EXPECT_EQ(ReadIniEntry("Intl", "sDate", "", file), ".");
  EXPECT_EQ(ReadIniEntry("Intl", "iDate", "", file), "1");
  EXPECT_EQ(ReadIniEntry("Other", "x", "", file), "y");
  // iDate exists in the file, but under Intl; a lookup that ignored sections would return "1"
  // here.
  EXPECT_EQ(ReadIniEntry("Other", "iDate", "none", file), "none");
  EXPECT_EQ(ReadIniEntry("Intl", "x", "none", file), "none");
  EXPECT_EQ(ReadIniEntry("Absent", "x", "none", file), "none");
}

TEST_F(Ini, WellFormedVariations) {
  // Several cases carry a second value as a decoy, such as 9 in a comment or 5 ahead of the first
  // section, so that a wrong match shows as a wrong number and not just as the default.
  const struct { std::string content, expected; } cases[] = {
      {"[Intl]\niDate=1\n", "1"},
      {"[INTL]\nIDATE=2\n", "2"},                            // any case
      {"[intl]\nidate=2\n", "2"},
      {"  [ Intl ]  \n  iDate  =  2  \n", "2"},              // blanks around names and '='
      {"[Intl]\t\n\tiDate\t=\t2\t\n", "2"},
      {"[Intl]\r\niDate=2\r\n", "2"},                        // CRLF
      {"[Intl]\riDate=2\r", "2"},                            // CR alone
      {"\xEF\xBB\xBF[Intl]\niDate=1\n", "1"},                // byte order mark
      {"[Intl]\niDate=2", "2"},                              // no newline at the end
      {"; iDate=9\n[Intl]\n;iDate=9\n  ; iDate=8\niDate=1\n", "1"},  // comments
      {"[Intl]\niDate\niDate 2\niDate=1\n", "1"},            // lines without '='
      {"[Intl]\niDate=1\niDate=2\n", "1"},                   // the first entry wins
      {"[Intl]\nx=1\n[Other]\niDate=3\n[Intl]\niDate=2\n", "2"},  // the section may come again
      {"iDate=5\n[Intl]\niDate=1\n", "1"},                   // before any section
      {"[Other]\niDate=5\n[Intl]\niDate=1\n", "1"},
      {"[Intl]\niDate=\n", ""},                              // present and empty
      {"[Intl]\niDate=a=b\n", "a=b"},
      {"[Intl]\niDate=1 ; not a comment\n", "1 ; not a comment"},
      {"[Intl] trailing\niDate=1\n", "1"},
      {"[Intl]\n\n\n\niDate=1\n", "1"},
      {"[Intl]\niDate=\"1\"\n", "1"},                       // one pair of quotes
      {"[Intl]\niDate='.'\n", "."},
      {"[Intl]\niDate=\"\"\n", ""},
      {"[Intl]\niDate=\"\n", "\""},                          // a lone quote stays
      {"[Intl]\niDate=\"a'\n", "\"a'"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadDate(c.content), c.expected) << '"' << c.content << '"';
}

TEST_F(Ini, MalformedFilesGiveTheDefault) {
  std::string noise;
  // The seed is fixed, so the noise is the same on each run and a failure can be repeated.
  uint32_t state = 12345;
  for (int i = 0; i < 65536; ++i) {
    // Unsigned arithmetic wraps modulo 2 to the 32nd, which the generator relies on; a signed
    // state would overflow with undefined behaviour.
    state = state * 1103515245 + 12345;
    const auto byte = static_cast<char>(state >> 24);
    noise += byte == '[' ? ']' : byte;  // never a section, so never an entry
  }
  const std::string beyondLimit(kMaxIniBytes + 10, 'x');
  // The s suffix builds a std::string with its full length. Without it the literals holding zero
  // bytes would be cut at the first one, and those cases would test something else.
  const std::string cases[] = {
      "",
      "\0\0\0\0"s,
      "[Intl\niDate=1\n",                       // header without ']'
      "[Intl]\niDa\0te=1\n"s,                   // a zero byte ends the line
      "[Int\0l]\niDate=1\n"s,
      "[Intl]\n=1\n",
      "]]]]\n[[[[\n===\n[]\n=\n",
      "\xEF\xBB[Intl]\niDate=1\n",              // half a byte order mark
      "[Intl]\nsDate=1\n",
      "[Intl]\n" + beyondLimit + "\niDate=2\n",  // past the limit
      "[Intl]\niDate=2\n" + beyondLimit,          // a file over the limit is not read
      noise,
      "[Intl]\n" + noise,
  };
  // The message shows the size and at most 40 bytes, because some of these contents are larger
  // than the limit.
  for (const std::string& content : cases)
    EXPECT_EQ(ReadDate(content), "default") << "content of " << content.size() << " bytes: " << content.substr(0, 40);
}

TEST_F(Ini, OddButReadableContent) {
  // A zero byte inside a value ends the line but keeps what came before it, so the value is "1".
  // In a name or a header the same byte makes the line useless, as the malformed cases show.
  EXPECT_EQ(ReadDate("[Intl]\niDate=1\0garbage\n"s), "1");
  const std::string longValue(100000, 'v');
  EXPECT_EQ(ReadDate("[Intl]\niDate=" + longValue), longValue);
  // These bytes are not valid UTF-8; the value comes back byte for byte, with no conversion or
  // check.
  EXPECT_EQ(ReadDate("[Intl]\niDate=\xE9t\xE9\n"), "\xE9t\xE9");
}

TEST_F(Ini, AFileOverTheLimitIsNotReadAtAll) {
  const std::string line = "iDate=2\n";
  std::string filler = "[Intl]\n";
  // The 2 accounts for the semicolon and the newline around the run of c. With 7 bytes of header
  // and 8 of entry, the sum is 7 + 1 + (limit - 17) + 1 + 8, which is exactly the limit.
  filler += ";" + std::string(kMaxIniBytes - filler.size() - line.size() - 2, 'c') + "\n";
  ASSERT_EQ(filler.size() + line.size(), kMaxIniBytes);
  EXPECT_EQ(ReadDate(filler + line), "2");  // ends exactly at the limit
  // One byte more makes the whole file count as unreadable, although the entry itself still lies
  // within the limit.
  EXPECT_EQ(ReadDate(filler + line + "x"), "default");
  // Not even what its first mebibyte says.
  EXPECT_EQ(ReadDate("[Intl]\niDate=1\n" + filler + line), "default");
}

TEST_F(Ini, MissingOrUnreadableFilesGiveTheDefault) {
  EXPECT_EQ(ReadIniEntry("Intl", "iDate", "d", Missing()), "d");
  EXPECT_EQ(ReadIniEntry("Intl", "iDate", "d", directory_.string()), "d");           // a directory
  EXPECT_EQ(ReadIniEntry("Intl", "iDate", "d", (directory_ / "no" / "x.ini").string()), "d");
  EXPECT_EQ(ReadIniEntry("Intl", "iDate", "d", "/dev/null"), "d");
  // The name has a zero byte inside; a C file call would see just "bad", so it must not be taken
  // for that shorter name.
  EXPECT_EQ(ReadIniEntry("Intl", "iDate", "d", "bad\0name"s), "d");
  const std::string file = Write("win.ini", "[Intl]\niDate=1\n");
  // An empty section or entry name matches nothing, even in a file that exists.
  EXPECT_EQ(ReadIniEntry("", "iDate", "d", file), "d");
  EXPECT_EQ(ReadIniEntry("Intl", "", "d", file), "d");
  EXPECT_EQ(ReadIniEntry(" Intl ", "iDate   ", "d", file), "1");  // blank-padded names
}

TEST_F(Ini, TheDefaultPath) {
  // VELDRIN_INI outranks the directories tested below, so it has to be out of the way first.
  ScopedEnvironment ini("VELDRIN_INI", nullptr);
  {
    ScopedEnvironment config("XDG_CONFIG_HOME", "/config/home");
    EXPECT_EQ(DefaultIniPath(), fs::path("/config/home/veldrin/win.ini"));
  }
  {
    // A relative XDG_CONFIG_HOME is ignored, and the path falls back to .config under HOME.
    ScopedEnvironment config("XDG_CONFIG_HOME", "relative/dir");
    ScopedEnvironment home("HOME", "/home/someone");
    EXPECT_EQ(DefaultIniPath(), fs::path("/home/someone/.config/veldrin/win.ini"));
  }
  {
    ScopedEnvironment config("XDG_CONFIG_HOME", "");
    ScopedEnvironment home("HOME", "/home/someone");
    EXPECT_EQ(DefaultIniPath(), fs::path("/home/someone/.config/veldrin/win.ini"));
  }
  {
    // An empty VELDRIN_INI counts as not set, so the configuration directory decides.
    ScopedEnvironment empty("VELDRIN_INI", "");
    ScopedEnvironment config("XDG_CONFIG_HOME", "/config/home");
    EXPECT_EQ(DefaultIniPath(), fs::path("/config/home/veldrin/win.ini"));
  }
  ScopedEnvironment set("VELDRIN_INI", "/etc/some.ini");
  EXPECT_EQ(DefaultIniPath(), fs::path("/etc/some.ini"));
  // The override outranks VELDRIN_INI, which is still set here; clearing it brings the variable's
  // path back.
  SetDefaultIniOverride(fs::path("/given/by/option.ini"));
  EXPECT_EQ(DefaultIniPath(), fs::path("/given/by/option.ini"));
  SetDefaultIniOverride(std::nullopt);
  EXPECT_EQ(DefaultIniPath(), fs::path("/etc/some.ini"));
}

TEST_F(Ini, AnEmptyFileNameReadsTheDefaultFile) {
  ScopedEnvironment ini("VELDRIN_INI", Write("default.ini", "[Intl]\niDate=2\nsDate=-\n"));
  EXPECT_EQ(ReadIniEntry("Intl", "iDate"), "2");
  // A file name of blanks alone is treated like an empty one and also leads to the default file.
  EXPECT_EQ(ReadIniEntry("intl", "sdate", "", "   "), "-");
  const IniLookup lookup = LookUpIniEntry("Intl", "iDate");
  EXPECT_EQ(lookup.origin, IniOrigin::File);
  EXPECT_EQ(lookup.file, directory_ / "default.ini");
  SetDefaultIniOverride(fs::path(Write("option.ini", "[Intl]\niDate=1\n")));
  EXPECT_EQ(ReadIniEntry("Intl", "iDate"), "1");
  // The override replaces the default file and is not merged with it: sDate stands in default.ini,
  // but option.ini lacks it.
  EXPECT_EQ(ReadIniEntry("Intl", "sDate", "none"), "none");
}

TEST_F(Ini, AMissingDefaultFileTakesTheDateFromTheLocale) {
  ScopedEnvironment ini("VELDRIN_INI", Missing());
  // LC_ALL takes precedence over LC_TIME and LANG, so the locale of the machine running the test
  // has no influence.
  ScopedEnvironment all("LC_ALL", "C.UTF-8");
  EXPECT_EQ(ReadIniEntry("Intl", "iDate", "d"), "0");  // "%m/%d/%y"
  EXPECT_EQ(ReadIniEntry("Intl", "Idate", "d"), "0");
  EXPECT_EQ(ReadIniEntry("INTL", "SDATE", "d"), "/");
  EXPECT_EQ(LookUpIniEntry("Intl", "sDate").origin, IniOrigin::Locale);
  // The locale answers for iDate and sDate in the Intl section; sTime, or iDate under another
  // section, still gets the caller's default.
  EXPECT_EQ(ReadIniEntry("Intl", "sTime", "d"), "d");
  EXPECT_EQ(ReadIniEntry("Other", "iDate", "d"), "d");
  EXPECT_EQ(LookUpIniEntry("Intl", "sTime").origin, IniOrigin::Absent);
}

TEST_F(Ini, AnUnknownLocaleReadsAsTheCLocale) {
  ScopedEnvironment ini("VELDRIN_INI", Missing());
  ScopedEnvironment all("LC_ALL", "xx_NOWHERE.UTF-8");
  EXPECT_EQ(ReadIniEntry("Intl", "iDate", "d"), "0");
  EXPECT_EQ(ReadIniEntry("Intl", "sDate", "d"), "/");
}

TEST_F(Ini, OnlyTheImplicitDefaultFileFallsBackToTheLocale) {
  ScopedEnvironment all("LC_ALL", "C.UTF-8");
  {
    // A default file that exists says everything, even by saying nothing.
    ScopedEnvironment ini("VELDRIN_INI", Write("empty.ini", ""));
    EXPECT_EQ(ReadIniEntry("Intl", "iDate", "d"), "d");
  }
  ScopedEnvironment ini("VELDRIN_INI", Missing());
  // The same missing path gives a different result depending on who named it: passed as an
  // argument or set as override it yields the default, while through VELDRIN_INI it lets the
  // locale answer.
  EXPECT_EQ(ReadIniEntry("Intl", "iDate", "d", Missing()), "d");  // named by the caller
  SetDefaultIniOverride(fs::path(Missing()));                     // named by the user
  EXPECT_EQ(ReadIniEntry("Intl", "iDate", "d"), "d");
  EXPECT_EQ(LookUpIniEntry("Intl", "iDate").origin, IniOrigin::Absent);
  SetDefaultIniOverride(std::nullopt);
  EXPECT_EQ(ReadIniEntry("Intl", "iDate", "d"), "0");
}

// The order is 0, 1 or 2 for month, day or year first. The separator is one character that follows
// the first date field, so "%a %d. %m. %Y" gives "." without its blank, and a multibyte UTF-8
// character is kept whole. Flags and modifiers are skipped: in "%_m_%_d_%Y" the first underscore
// is a flag and the second is the separator. Time and weekday fields set neither value.
TEST(IntlDate, OrderAndSeparatorFromADateFormat) {
  const struct { std::string_view format; std::optional<std::string> order, separator; } cases[] = {
      {"%m/%d/%y", "0", "/"},  {"%d.%m.%Y", "1", "."},   {"%Y-%m-%d", "2", "-"},  {"%D", "0", "/"},
      {"%F", "2", "-"},        {"%d/%m/%Y", "1", "/"},   {"%-d.%-m.%Y", "1", "."}, {"%e.%m.%Y", "1", "."},
      {"%d %b %Y", "1", " "},  {"%a %d. %m. %Y", "1", "."}, {"%Ey.%m.%d", "2", "."},
      {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "2", "\xE5\xB9\xB4"},
      {"%Y%m%d", "2", std::nullopt}, {"%d", "1", std::nullopt}, {"%d%%%m", "1", "%"},
      {"%_m_%_d_%Y", "0", "_"}, {"", std::nullopt, std::nullopt}, {"%", std::nullopt, std::nullopt},
      {"%-", std::nullopt, std::nullopt}, {"plain", std::nullopt, std::nullopt},
      {"%H:%M", std::nullopt, std::nullopt}, {"%d\xE5", "1", std::nullopt},
      {"%d\xE5%m", "1", "\xE5"},
  };
  for (const auto& c : cases) {
    const IntlDateSettings settings = IntlFromDateFormat(c.format);
    EXPECT_EQ(settings.order, c.order) << '"' << c.format << '"';
    EXPECT_EQ(settings.separator, c.separator) << '"' << c.format << '"';
  }
}

}  // namespace
}  // namespace cwrun
