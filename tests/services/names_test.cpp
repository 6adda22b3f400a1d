// Which names the dialogs show, and the locale's names and first weekday.
#include "runtime/services/names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/base/window_text.h"
#include "tests/support/scoped_environment.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace cwrun {
namespace {

class NamesSettingTest : public ::testing::Test {
 protected:
  // The override and the window text encoding outlive a test body, so both are put back here, also
  // when a failed ASSERT has left the body early.
  void TearDown() override {
    SetNamesSettingOverride(std::nullopt);
    SetWindowTextEncoding(WindowTextEncoding::Cp1252);
  }
};

// Each step changes one input and applies again before checking. The encoding goes with the names:
// UTF-8 while the locale's are in force, code page 1252 while the stored ones are.
TEST_F(NamesSettingTest, StoredByDefaultAndTheSettingOutranksTheEnvironment) {
  ScopedEnvironment names("VELDRIN_NAMES", nullptr);
  ASSERT_TRUE(ApplyNamesSetting());
  EXPECT_FALSE(LocaleNamesInForce());
  EXPECT_EQ(FirstWeekday(), 0);
  EXPECT_EQ(CurrentWindowTextEncoding(), WindowTextEncoding::Cp1252);

  ScopedEnvironment locale("VELDRIN_NAMES", "locale");
  ASSERT_TRUE(ApplyNamesSetting());
  EXPECT_TRUE(LocaleNamesInForce());
  EXPECT_EQ(CurrentWindowTextEncoding(), WindowTextEncoding::Utf8);

  // The environment still says "locale" here, so stored names can only come from the override.
  SetNamesSettingOverride(NamesSetting::Stored);
  ASSERT_TRUE(ApplyNamesSetting());
  EXPECT_FALSE(LocaleNamesInForce());
  EXPECT_EQ(CurrentWindowTextEncoding(), WindowTextEncoding::Cp1252);
}

TEST_F(NamesSettingTest, AMalformedValueIsAnErrorThatChangesNothing) {
  // Values must match exactly: a capital, an empty text or a trailing blank is refused. Had
  // "Locale" been accepted, the encoding below would be UTF-8.
  ScopedEnvironment names("VELDRIN_NAMES", "Locale");
  const Status applied = ApplyNamesSetting();
  ASSERT_FALSE(applied);
  EXPECT_EQ(applied.Reason(), "VELDRIN_NAMES: names must be \"stored\" or \"locale\", not \"Locale\"");
  EXPECT_EQ(CurrentWindowTextEncoding(), WindowTextEncoding::Cp1252);
  EXPECT_FALSE(ParseNamesSetting(""));
  EXPECT_FALSE(ParseNamesSetting("locale "));
}

// glibc's newlocale keeps its copy of LOCPATH; that leak is not ours.
LocaleNames NamesFor(const std::string& name) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler ignoreLibcLeak;
#endif
  // Lives until the result has been built, so the whole lookup runs with LOCPATH naming the test
  // locales.
  ScopedEnvironment path("LOCPATH", VELDRIN_TEST_LOCALE_DIR);
  return LocaleNamesFor(name);
}

// Months have two forms because some languages inflect them: Polish has "grudzień" alone but
// "grudnia" beside a day. Weekdays count from Sunday as 0, so a firstWeekday of 1 is Monday.
struct LocaleCase {
  const char* locale;
  const char* language;
  const char* december;        // standing alone
  const char* decemberInDate;
  const char* sunday;
  const char* mondayAbbreviation;
  int firstWeekday;
};
const LocaleCase kLocales[] = {
    {"de_DE.UTF-8", "de", "Dezember", "Dezember", "Sonntag", "Mo", 1},
    {"ru_RU.UTF-8", "ru", "\u0414\u0435\u043A\u0430\u0431\u0440\u044C", "\u0434\u0435\u043A\u0430\u0431\u0440\u044F",
     "\u0412\u043E\u0441\u043A\u0440\u0435\u0441\u0435\u043D\u044C\u0435", "\u041F\u043D", 1},
    {"ja_JP.UTF-8", "ja", "12\u6708", "12\u6708", "\u65E5\u66DC\u65E5", "\u6708", 0},
    {"pl_PL.UTF-8", "pl", "grudzie\u0144", "grudnia", "niedziela", "pon", 1},
};

TEST(LocaleNames, AreTheLocalesOwnInUtf8WithItsFirstWeekday) {
  for (const LocaleCase& c : kLocales) {
    // A locale that was not built would give the C locale's English, so its files are looked for
    // first. GTEST_SKIP returns from the test, which leaves out the cases after it as well.
    if (!std::filesystem::exists(std::filesystem::path(VELDRIN_TEST_LOCALE_DIR) / c.locale / "LC_TIME"))
      GTEST_SKIP() << "the test locale " << c.locale << " was not built (no localedef)";
    const LocaleNames names = NamesFor(c.locale);
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(names.language, c.language);
    EXPECT_EQ(names.months[11], c.december);
    EXPECT_EQ(names.monthsInDate[11], c.decemberInDate);
    EXPECT_EQ(names.weekdays[0], c.sunday);
    EXPECT_EQ(names.weekdayAbbreviations[1], c.mondayAbbreviation);
    EXPECT_EQ(names.firstWeekday, c.firstWeekday);
  }
}

TEST(LocaleNames, AnUnknownLocaleGivesTheEnglishOfTheCLocale) {
  for (const char* name : {"C", "xx_YY.UTF-8", "../../etc"}) {
    const LocaleNames names = NamesFor(name);
    EXPECT_EQ(names.language, "en") << name;
    EXPECT_EQ(names.months[0], "January") << name;
    EXPECT_EQ(names.weekdayAbbreviations[6], "Sat") << name;
    EXPECT_EQ(names.firstWeekday, 0) << name;
  }
}

}  // namespace
}  // namespace cwrun
