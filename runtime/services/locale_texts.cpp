#include "runtime/services/locale_texts.h"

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

int WeekdayOfColumn(int column) { return ((FirstWeekday() + column) % 7 + 7) % 7; }

std::string LocaleMonthCaption(int32_t month, int32_t year) {
  if (month < 1 || month > 12) return {};
  const std::string yearText = std::to_string(year);
  return FillDateFormat(TranslatedLabel(kMonthCaptionFormat),
                        {.weekday = {}, .day = {}, .month = NamesOfLocale().months[static_cast<size_t>(month - 1)], .year = yearText});
}

std::string LocaleLongDate(StandardDate date) {
  if (!IsDateInRange(date)) return {};
  const LocaleNames& names = NamesOfLocale();
  const std::string day = std::to_string(DayOf(date)), year = FourDigitYear(YearOf(date));
  return FillDateFormat(TranslatedLabel(kLongDateFormat),
                        {.weekday = names.weekdays[static_cast<size_t>(date % 7)],
                         .day = day,
                         .month = names.monthsInDate[static_cast<size_t>(MonthOf(date) - 1)],
                         .year = year});
}

std::string ColumnHeading(std::string_view shortName) {
  size_t bytes = 0;
  for (size_t characters = 0; characters < kHeadingCharacters && bytes < shortName.size(); ++characters) {
    char32_t ignored;
    const size_t length = DecodeUtf8(shortName.substr(bytes), ignored);
    bytes += length == 0 ? 1 : length;
  }
  return std::string(shortName.substr(0, bytes));
}

std::string WeekdayHeaderText() {
  const LocaleNames& names = NamesOfLocale();
  std::string header;
  for (int column = 0; column < 7; ++column) {
    if (column != 0) header += '\t';
    header += ColumnHeading(names.weekdayAbbreviations[static_cast<size_t>(WeekdayOfColumn(column))]);
  }
  return header;
}

}  // namespace cwrun
