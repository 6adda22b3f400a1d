// With the locale's names, the stored window's own words come translated as
// it opens; what is bound or set later stays as given.
#include <filesystem>

#include "runtime/services/names.h"
#include "test_window.h"
#include "tests/support/child_process.h"

namespace cwrun::testing {
namespace {

class StoredTextsTest : public WindowTest {
 protected:
  // What the test window shows, opened in a child under `locale` (the
  // catalogue language is read once per process).
  std::optional<std::string> OpenedUnder(const char* locale) {
    return OutputOfChild([&] {
      setenv("LOCPATH", VELDRIN_TEST_LOCALE_DIR, 1);
      setenv("LC_ALL", locale, 1);
      unsetenv("LANGUAGE");
      SetNamesSettingOverride(NamesSetting::Locale);
      if (!ApplyNamesSetting()) return std::string("(names not applied)");
      Window& window = OpenTest();
      const Control& year = window.controls[2];
      std::string shown = window.title.value_or("(none)") + "|" + year.text + "|" + std::to_string(year.width);
      for (ControlNumber button : {kOk, kToday, kClose}) shown += "|" + ShownText(*FindControl(window, button));
      shown += "|" + std::string(TrimTrailing(ShownText(*FindControl(window, kCaption))));
      SetProperty(0, 0, kPropertyText, "Calendar");
      return shown + "|" + window.title.value_or("(none)");
    });
  }
};

TEST_F(StoredTextsTest, TheLocalesNamesTranslateThemAsTheWindowOpens) {
  if (!std::filesystem::exists(std::filesystem::path(VELDRIN_TEST_LOCALE_DIR) / "fr_FR.UTF-8" / "LC_TIME"))
    GTEST_SKIP() << "the test locale fr_FR.UTF-8 was not built (no localedef)";
  caption = "Today";
  // The title "Test" has no translation; "Year" becomes "Année", six bytes of
  // four units each, and its natural width follows; the bound caption and a
  // title set after the opening are not translated.
  EXPECT_EQ(OpenedUnder("fr_FR.UTF-8"), "Test|Ann\u00E9e|24|OK|Auj.|Quitter|Today|Calendar");
  EXPECT_EQ(OpenedUnder("sv_SE.UTF-8"), "Test|Year|16|OK|Today|Close|Today|Calendar");
}

}  // namespace
}  // namespace cwrun::testing
