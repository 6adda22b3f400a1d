#pragma once
// Which names the dialogs show: the stored English ones with a Sunday-first
// week (the default, which hosts and scripts rely on), or, when a user or host
// asks for them, the LC_TIME locale's month and day names and first weekday.
// Results and handed-over texts never change with this.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/result.h"

namespace cwrun {

enum class NamesSetting { Stored, Locale };

// "stored" or "locale"; anything else is an error naming the accepted values.
Result<NamesSetting> ParseNamesSetting(std::string_view text);

// The names of the dialogs opened from now on; nullopt gives the default,
// $VELDRIN_NAMES when it is set and not empty, else the stored names.
void SetNamesSettingOverride(std::optional<NamesSetting> setting);

// The setting in force; a malformed $VELDRIN_NAMES is an error, never a
// quiet fall-back to English.
Result<NamesSetting> ChosenNamesSetting();

// Called as a dialog call starts, before its window opens: window texts are
// UTF-8 with the locale's names, code page 1252 otherwise.
Status ApplyNamesSetting();
bool LocaleNamesInForce();

// The LC_TIME locale's names, in UTF-8, read once. A locale that cannot be
// loaded gives the C locale's (English) names.
struct LocaleNames {
  std::array<std::string, 12> months;          // standing alone, as in a caption: month m is [m - 1]
  std::array<std::string, 12> monthsInDate;    // as inside a date (the genitive, where a language has it)
  std::array<std::string, 7> weekdays;         // Sunday is [0]
  std::array<std::string, 7> weekdayAbbreviations;
  int firstWeekday = 0;                        // 0 Sunday .. 6 Saturday
  std::string language;                        // "de", "ja", "zh", ...; "en" for C and POSIX
  std::string territory;                       // "DE", "CN", ...; may be empty
};
const LocaleNames& NamesOfLocale();
// The names of a locale given by name, as NamesOfLocale reads them; "" is
// the locale the environment names.
LocaleNames LocaleNamesFor(const std::string& localeName);

// The weekday the dialogs' weeks start on: 0 (Sunday) with the stored names.
int FirstWeekday();

}  // namespace cwrun
