#pragma once
// The labels and formats the dialogs show in the user's language, from the
// library's own gettext catalogues, when the locale's names are in force.
#include <string>
#include <string_view>

namespace cwrun {

// The text domain of the catalogues and where they are: share/locale beside
// the installed runtime, the build's own folder in the build tree.
inline constexpr const char* kTextDomain = "veldrin";
std::string CatalogueDirectory();

// `english` in the LC_MESSAGES language, as UTF-8; `english` itself with the
// stored names, for a language without a catalogue, or a text the catalogue
// lacks.
std::string TranslatedLabel(std::string_view english);

// Formats whose fields are written {month}, {monthnumber}, {year}, {weekday},
// {day}; every other character stands as it is. A field the format lacks is
// left out. {monthnumber} is for languages that write a date's month as a
// number ("2026年12月22日") while their month names are words.
struct DateFields {
  std::string_view weekday, day, month, year, monthNumber;
};
std::string FillDateFormat(std::string_view format, const DateFields& fields);

// The formats the catalogues translate.
inline constexpr std::string_view kMonthCaptionFormat = "{month} {year}";
inline constexpr std::string_view kLongDateFormat = "{weekday}, {month} {day}, {year}";

}  // namespace cwrun
