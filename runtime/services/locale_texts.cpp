/*
 * Makes captions, long dates and week headings from the locale's names. The two date texts pick
 * names by index and leave their order to a translated format; the header shortens the weekday
 * names first and then lays them out from the first weekday. The names come from the locale
 * whatever the setting says, while the formats and the first weekday follow it, so they agree only
 * while the locale's names are in force.
 */
#include "runtime/services/locale_texts.h"

#include <algorithm>

#include "runtime/base/code_page.h"
#include "runtime/services/labels.h"
#include "runtime/services/names.h"

namespace cwrun {
namespace {

constexpr size_t kHeadingCharacters = 2;

// Four digits, as the stored long date writes the year.
std::string FourDigitYear(int32_t year) {
  std::string digits = std::to_string(year);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return digits;
}

}  // namespace

// The second remainder keeps the result in 0..6 even for a negative column. With a week starting
// on 1, column 6 gives 7 % 7 = 0, Sunday.
int WeekdayOfColumn(int column) { return ((FirstWeekday() + column) % 7 + 7) % 7; }

std::string LocaleMonthCaption(int32_t month, int32_t year) {
  if (month < 1 || month > 12) return {};
  // DateFields holds views, so these strings need names that outlive the call.
  const std::string yearText = std::to_string(year), monthNumber = std::to_string(month);
  return FillDateFormat(TranslatedLabel(kMonthCaptionFormat),
                        {.weekday = {}, .day = {}, .month = NamesOfLocale().months[static_cast<size_t>(month - 1)],
                         .year = yearText, .monthNumber = monthNumber});
}

std::string LocaleLongDate(StandardDate date) {
  if (!IsDateInRange(date)) return {};
  const LocaleNames& names = NamesOfLocale();
  const std::string day = std::to_string(DayOf(date)), year = FourDigitYear(YearOf(date)),
                    monthNumber = std::to_string(MonthOf(date));
  // The weekday index relies on date numbers divisible by 7 being Sundays.
  return FillDateFormat(TranslatedLabel(kLongDateFormat),
                        {.weekday = names.weekdays[static_cast<size_t>(date % 7)],
                         .day = day,
                         .month = names.monthsInDate[static_cast<size_t>(MonthOf(date) - 1)],
                         .year = year,
                         .monthNumber = monthNumber});
}

std::string ColumnHeading(std::string_view shortName, size_t characters) {
  size_t bytes = 0;
  for (size_t counted = 0; counted < characters && bytes < shortName.size(); ++counted) {
    char32_t ignored;
    const size_t length = DecodeUtf8(shortName.substr(bytes), ignored);
    // A byte that does not decode counts as one character, so the loop moves on regardless.
    bytes += length == 0 ? 1 : length;
  }
  return std::string(shortName.substr(0, bytes));
}

std::array<std::string, 7> ColumnHeadings(const std::array<std::string, 7>& shortNames) {
  std::array<std::string, 7> headings;
  size_t longest = 0;
  for (const std::string& name : shortNames) longest = std::max(longest, name.size());
  for (size_t characters = kHeadingCharacters;; ++characters) {
    for (size_t day = 0; day < 7; ++day) headings[day] = ColumnHeading(shortNames[day], characters);
    bool apart = true;
    for (size_t day = 0; day < 7 && apart; ++day)
      for (size_t other = day + 1; other < 7 && apart; ++other) apart = headings[day] != headings[other];
    // The longest length is in bytes, never fewer than the characters, so by then the names are
    // whole. Two identical names therefore end the search instead of running forever.
    if (apart || characters >= longest) return headings;
  }
}

std::string WeekdayHeaderText() {
  const std::array<std::string, 7> headings = ColumnHeadings(NamesOfLocale().weekdayAbbreviations);
  std::string header;
  for (int column = 0; column < 7; ++column) {
    if (column != 0) header += '\t';
    header += headings[static_cast<size_t>(WeekdayOfColumn(column))];
  }
  return header;
}

}  // namespace cwrun
