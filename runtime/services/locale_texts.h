#pragma once
// The texts the dialogs make of the locale's names while those are in force,
// as UTF-8 window texts. The stored names keep their own forms.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/services/dates.h"

namespace cwrun {

// The weekday (0 Sunday .. 6 Saturday) of column 0..6 of a week grid that
// starts on FirstWeekday().
int WeekdayOfColumn(int column);

// "Dezember 2026": the month standing alone and the year, in the order the
// catalogue gives.
std::string LocaleMonthCaption(int32_t month, int32_t year);

// The long date of the status bar and of screen readers, with the locale's
// weekday and month names; empty for a date outside the calendar.
std::string LocaleLongDate(StandardDate date);

// A column of the grids is 12 units wide, which two characters of the
// dialogs' fonts fill: the short names (Sunday first) keep their first two,
// or as many more as it takes to tell all seven apart.
std::array<std::string, 7> ColumnHeadings(const std::array<std::string, 7>& shortNames);
// The first `characters` characters of a short name.
std::string ColumnHeading(std::string_view shortName, size_t characters);

// The header over a week grid: the heading of each column, in week order,
// separated by tabs, each drawn centred in its seventh of the header.
std::string WeekdayHeaderText();

}  // namespace cwrun
