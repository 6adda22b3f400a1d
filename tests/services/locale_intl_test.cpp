// The locale's date settings are kept between calls; they must follow the
// environment when it names another locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "runtime/services/ini.h"
#include "tests/support/scoped_environment.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace cwrun {
namespace {

constexpr const char* kCharmap = "/usr/share/i18n/charmaps/UTF-8.gz";

// A locale of our own whose only difference from "C" that matters is its
// date format, day.month.year.
const std::filesystem::path kLocaleSource =
    std::filesystem::path(VELDRIN_SOURCE_DIR) / "tests/fixtures/locales/day_month_year";

// glibc's newlocale does not free its copy of LOCPATH, which these tests set;
// that leak is not ours to report.
IntlDateSettings AskLocale() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler ignoreLibcLeak;
#endif
  return LocaleIntlDate();
}

class LocaleDate : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/usr/bin/localedef") || !std::filesystem::exists(kCharmap))
      GTEST_SKIP() << "localedef cannot build a test locale here";
    directory_ = std::filesystem::temp_directory_path() /
                 ("veldrin-locale-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
    const std::string command = "/usr/bin/localedef -c -i '" + kLocaleSource.string() + "' -f " + kCharmap + " '" +
                                (directory_ / "xx_XX").string() + "' >/dev/null 2>&1";
    // Warnings about the categories left out make localedef exit non-zero; the locale is built all the same.
    [[maybe_unused]] const int status = std::system(command.c_str());
    if (!std::filesystem::exists(directory_ / "xx_XX" / "LC_TIME"))
      GTEST_SKIP() << "localedef did not build the test locale";
  }
  void TearDown() override {
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }
  std::string Directory() const { return directory_.string(); }

 private:
  std::filesystem::path directory_;
};

TEST_F(LocaleDate, FollowsEachVariableThatNamesTheLocale) {
  ScopedEnvironment path("LOCPATH", Directory());
  ScopedEnvironment all("LC_ALL", nullptr);
  ScopedEnvironment time("LC_TIME", nullptr);
  ScopedEnvironment lang("LANG", nullptr);
  struct Case {
    const char* lcAll;
    const char* lcTime;
    const char* lang;
    const char* order;
    const char* separator;
  };
  // Asked twice in each environment, and back and forth, so a kept answer is both used and dropped.
  for (const Case& c : {Case{nullptr, nullptr, nullptr, "0", "/"}, Case{nullptr, "xx_XX", nullptr, "1", "."},
                        Case{nullptr, "C", nullptr, "0", "/"}, Case{nullptr, nullptr, "xx_XX", "1", "."},
                        Case{"C", nullptr, "xx_XX", "0", "/"}, Case{"xx_XX", "C", nullptr, "1", "."},
                        Case{nullptr, "C", "xx_XX", "0", "/"}, Case{nullptr, "xx_XX", nullptr, "1", "."}}) {
    ScopedEnvironment caseAll("LC_ALL", c.lcAll);
    ScopedEnvironment caseTime("LC_TIME", c.lcTime);
    ScopedEnvironment caseLang("LANG", c.lang);
    for (int ask = 0; ask < 2; ++ask) {
      const IntlDateSettings settings = AskLocale();
      const std::string where = std::string(c.lcAll ? c.lcAll : "-") + "/" + (c.lcTime ? c.lcTime : "-") + "/" +
                                (c.lang ? c.lang : "-");
      EXPECT_EQ(settings.order, c.order) << where;
      EXPECT_EQ(settings.separator, c.separator) << where;
    }
  }
}

TEST_F(LocaleDate, FollowsTheLocalePath) {
  ScopedEnvironment all("LC_ALL", nullptr);
  ScopedEnvironment time("LC_TIME", "xx_XX");
  {
    ScopedEnvironment path("LOCPATH", Directory());
    EXPECT_EQ(AskLocale().separator, ".");
  }
  ScopedEnvironment path("LOCPATH", Directory() + "/nowhere");
  EXPECT_EQ(AskLocale().separator, "/");  // not installed there: "C"
}

}  // namespace
}  // namespace cwrun
