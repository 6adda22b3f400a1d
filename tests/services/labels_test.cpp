// The translated date formats: their fields filled, nothing else read into them.
#include "runtime/services/labels.h"

#include <gtest/gtest.h>

namespace cwrun {
namespace {

// A brace group is replaced only when its whole name is known and its brace closes:
// "{monthnumber}" gives 12 although it starts like "{month}", while "{month" and "{days}" come out
// as written.
TEST(DateFormats, FillTheirFieldsAndKeepEveryOtherCharacter) {
  const DateFields fields{.weekday = "Dienstag", .day = "22", .month = "Dezember", .year = "2026", .monthNumber = "12"};
  struct Case {
    std::string_view format, filled;
  };
  const Case cases[] = {
      {kLongDateFormat, "Dienstag, Dezember 22, 2026"},
      {"{weekday}, {day}. {month} {year}", "Dienstag, 22. Dezember 2026"},
      {"{year}\u5E74{month}", "2026\u5E74Dezember"},
      {kMonthCaptionFormat, "Dezember 2026"},
      {"{year}\u5E74{monthnumber}\u6708{day}\u65E5", "2026\u5E7412\u670822\u65E5"},
      {"{month", "{month"},
      {"%s %n {days}", "%s %n {days}"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FillDateFormat(c.format, fields), c.filled) << c.format;
}

// The lookup hands back its own key here, the long date format included, so the field names in it
// stay intact for FillDateFormat.
TEST(DateFormats, StoredNamesKeepTheEnglishLabels) {
  EXPECT_EQ(TranslatedLabel("Today"), "Today");
  EXPECT_EQ(TranslatedLabel(kLongDateFormat), kLongDateFormat);
}

}  // namespace
}  // namespace cwrun
