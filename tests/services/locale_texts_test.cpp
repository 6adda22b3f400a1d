// What the dialogs make of the locale's names that needs no locale.
#include "runtime/services/locale_texts.h"

#include <gtest/gtest.h>

#include "runtime/services/names.h"

namespace cwrun {
namespace {

// A column holds two characters of the dialogs' fonts; longer short names
// would run into their neighbours.
TEST(ColumnHeading, KeepsTheFirstTwoCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"Mo", "Mo"},   {"dim.", "di"}, {"sön", "sö"},   {"Вс", "Вс"},    {"日", "日"},
      {"週日", "週日"}, {"", ""},       {"S", "S"},      {"śro", "śr"},
      {"\xFFx", "\xFFx"},  // a byte that begins no character counts as one
  };
  for (const auto& [shortName, heading] : cases) EXPECT_EQ(ColumnHeading(shortName), heading) << shortName;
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
