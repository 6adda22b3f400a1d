// What the dialogs make of the locale's names that needs no locale.
#include "runtime/services/locale_texts.h"

#include <gtest/gtest.h>

#include "runtime/services/names.h"

namespace cwrun {
namespace {

// A column holds two characters of the dialogs' fonts; longer short names
// would run into their neighbours, unless two characters leave two days alike.
TEST(ColumnHeadings, KeepTwoCharactersOrAsManyAsTellTheDaysApart) {
  using Names = std::array<std::string, 7>;
  const std::pair<Names, Names> cases[] = {
      {{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}, {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}},
      {{"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."}, {"di", "lu", "ma", "me", "je", "ve", "sa"}},
      {{"dom", "seg", "ter", "qua", "qui", "sex", "s\u00E1b"}, {"dom", "seg", "ter", "qua", "qui", "sex", "s\u00E1b"}},
      {{"\u65E5", "\u6708", "\u706B", "\u6C34", "\u6728", "\u91D1", "\u571F"},
       {"\u65E5", "\u6708", "\u706B", "\u6C34", "\u6728", "\u91D1", "\u571F"}},
      {{"\u0432\u0441", "\u043F\u043D", "\u0432\u0442", "\u0441\u0440", "\u0447\u0442", "\u043F\u0442", "\u0441\u0431"},
       {"\u0432\u0441", "\u043F\u043D", "\u0432\u0442", "\u0441\u0440", "\u0447\u0442", "\u043F\u0442", "\u0441\u0431"}},
      {{"x", "x", "x", "x", "x", "x", "x"}, {"x", "x", "x", "x", "x", "x", "x"}},  // never apart: whole names
      {{"\xFF" "ab", "b", "c", "d", "e", "f", "g"}, {"\xFF" "a", "b", "c", "d", "e", "f", "g"}},  // a stray byte is one
  };
  for (const auto& [shortNames, headings] : cases) EXPECT_EQ(ColumnHeadings(shortNames), headings) << shortNames[0];
}

TEST(WeekdayOfColumn, TheStoredWeekStartsOnSunday) {
  SetNamesSettingOverride(NamesSetting::Stored);
  ASSERT_TRUE(ApplyNamesSetting());
  for (int column = 0; column < 7; ++column) EXPECT_EQ(WeekdayOfColumn(column), column);
  SetNamesSettingOverride(std::nullopt);
  ASSERT_TRUE(ApplyNamesSetting());
}

}  // namespace
}  // namespace cwrun
