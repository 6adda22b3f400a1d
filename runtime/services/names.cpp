/*
 * Decides between stored and locale names and reads the latter from glibc's LC_TIME data.
 * ApplyNamesSetting resolves the override, then the environment variable, and publishes the
 * outcome as an atomic flag and a window text encoding; later queries read that flag without
 * taking the lock. The environment's locale is read once and kept, so changing the setting needs
 * another ApplyNamesSetting, while a later change of locale in the environment has no effect on
 * NamesOfLocale.
 */
#include "runtime/services/names.h"

#include <langinfo.h>
#include <locale.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <mutex>

#include "runtime/base/code_page.h"
#include "runtime/base/message_text.h"
#include "runtime/base/window_text.h"
#include "runtime/services/dates.h"

namespace cwrun {
namespace {

std::mutex settingLock;
// Guarded by settingLock. Holds the override alone; a value taken from the environment is not
// stored here.
std::optional<NamesSetting> setting;
std::atomic<bool> localeInForce{false};

void AppendWide(std::string& out, wchar_t wide) {
  const auto codePoint = static_cast<char32_t>(wide);
  // Surrogates and values above 0x10FFFF have no UTF-8 form, so the replacement character stands
  // in for them.
  const bool valid = codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
  AppendUtf8(out, valid ? codePoint : 0xFFFD);
}

// The wide forms are UCS-4 whatever the locale's own character set, so no
// conversion from it is needed.
std::string WideItem(nl_item item, locale_t locale) {
  const auto* wide = reinterpret_cast<const wchar_t*>(nl_langinfo_l(item, locale));
  std::string out;
  if (wide == nullptr) return out;
  for (; *wide != L'\0'; ++wide) AppendWide(out, *wide);
  return out;
}

void SplitLocaleName(const std::string& name, LocaleNames& names) {
  // "de_DE.UTF-8" is cut to "de_DE", then split into "de" and "DE". "C.UTF-8" loses its character
  // set here as well and so still ends up as "en".
  const size_t end = name.find_first_of(".@");
  const std::string base = name.substr(0, end);
  const size_t underscore = base.find('_');
  names.language = base.substr(0, underscore);
  if (underscore != std::string::npos) names.territory = base.substr(underscore + 1);
  if (names.language == "C" || names.language == "POSIX" || names.language.empty()) names.language = "en";
}

// _NL_TIME_FIRST_WEEKDAY counts from 1 at the day _NL_TIME_WEEK_1STDAY names,
// a date written as the number YYYYMMDD.
int FirstWeekdayOf(locale_t locale) {
  // glibc returns this item as a number in the place of the pointer. The union reads it as one;
  // following it as text would read a meaningless address.
  union {
    const char* text;
    uintptr_t word;
  } weekStart;
  weekStart.text = nl_langinfo_l(_NL_TIME_WEEK_1STDAY, locale);
  const auto written = static_cast<uint32_t>(weekStart.word);
  // 19971130 splits into 1997, 11 and 30, which is a Sunday, so the base day is 0.
  const int year = static_cast<int>(written / 10000), month = static_cast<int>(written / 100 % 100),
            day = static_cast<int>(written % 100);
  int weekStartDay = 0;  // Sunday, as in the C locale
  if (IsYearInRange(year) && month >= 1 && month <= 12 && day >= 1 && day <= 31)
    weekStartDay = static_cast<int>(date_arithmetic::DaysFromCivil(year, month, day) % 7);
  // The item is a byte holding the number itself, not a digit character. With a base day of 0 a
  // value of 2 gives (0 + 2 - 1) % 7 = 1, Monday; a value outside 1..7 leaves the base day as the
  // answer.
  const int first = static_cast<unsigned char>(nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, locale)[0]);
  if (first < 1 || first > 7) return weekStartDay;
  return (weekStartDay + first - 1) % 7;
}

}  // namespace

LocaleNames LocaleNamesFor(const std::string& name) {
  LocaleNames names;
  locale_t locale = newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(0));
  // After this fallback the name read below is that of the C locale, so the language becomes "en"
  // and matches the English names.
  if (locale == static_cast<locale_t>(0)) locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) {
    SplitLocaleName("C", names);
    return names;
  }
  // The name the locale was found by, also when the environment chose it.
  SplitLocaleName(nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), locale), names);
  for (int month = 0; month < 12; ++month) {
    names.monthsInDate[month] = WideItem(static_cast<nl_item>(_NL_WMON_1 + month), locale);
    names.months[month] = WideItem(static_cast<nl_item>(_NL_WALTMON_1 + month), locale);
    // A locale without a separate standalone form uses the one from inside a date, so captions do
    // not lose their month.
    if (names.months[month].empty()) names.months[month] = names.monthsInDate[month];
  }
  for (int weekday = 0; weekday < 7; ++weekday) {
    names.weekdays[weekday] = WideItem(static_cast<nl_item>(_NL_WDAY_1 + weekday), locale);
    names.weekdayAbbreviations[weekday] = WideItem(static_cast<nl_item>(_NL_WABDAY_1 + weekday), locale);
  }
  names.firstWeekday = FirstWeekdayOf(locale);
  // Must come after the last read: the texts belong to the locale, and names holds copies.
  freelocale(locale);
  return names;
}

Result<NamesSetting> ParseNamesSetting(std::string_view text) {
  if (text == "stored") return NamesSetting::Stored;
  if (text == "locale") return NamesSetting::Locale;
  return Failure("names must be \"stored\" or \"locale\", not " + QuoteForMessage(text, '"'));
}

void SetNamesSettingOverride(std::optional<NamesSetting> chosen) {
  std::lock_guard lock(settingLock);
  setting = chosen;
}

Result<NamesSetting> ChosenNamesSetting() {
  {
    std::lock_guard lock(settingLock);
    // An override wins before the environment is looked at, so a malformed variable does no harm
    // while one is set.
    if (setting) return *setting;
  }
  const char* value = std::getenv("VELDRIN_NAMES");
  if (value == nullptr || *value == '\0') return NamesSetting::Stored;
  Result<NamesSetting> parsed = ParseNamesSetting(value);
  if (!parsed) return Failure("VELDRIN_NAMES: " + parsed.Reason());
  return parsed;
}

Status ApplyNamesSetting() {
  Result<NamesSetting> chosen = ChosenNamesSetting();
  // Returning before anything is stored leaves the flag and the encoding as the last successful
  // call set them, still matching each other.
  if (!chosen) return Failure(chosen.Reason());
  const bool locale = chosen.Value() == NamesSetting::Locale;
  localeInForce.store(locale, std::memory_order_relaxed);
  SetWindowTextEncoding(locale ? WindowTextEncoding::Utf8 : WindowTextEncoding::Cp1252);
  return Success();
}

bool LocaleNamesInForce() { return localeInForce.load(std::memory_order_relaxed); }

const LocaleNames& NamesOfLocale() {
  // Initialisation of a local static is thread-safe, so concurrent first callers wait for one
  // reading and share it.
  static const LocaleNames names = LocaleNamesFor("");
  return names;
}

int FirstWeekday() { return LocaleNamesInForce() ? NamesOfLocale().firstWeekday : 0; }

}  // namespace cwrun
