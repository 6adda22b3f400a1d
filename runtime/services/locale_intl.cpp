// The regional date settings of a machine without an initialisation file,
// taken from its LC_TIME locale.
#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "runtime/services/ini.h"

namespace cwrun {
namespace {

enum class DateField { None, Day, Month, Year };

DateField FieldOfConversion(char conversion) {
  switch (conversion) {
    case 'd': case 'e': return DateField::Day;
    case 'm': case 'b': case 'B': case 'h': return DateField::Month;
    case 'y': case 'Y': case 'C': case 'G': case 'g': return DateField::Year;
    default: return DateField::None;
  }
}

// %D and %F are shorthands for whole dates.
std::string ExpandShorthands(std::string_view format) {
  std::string expanded;
  for (size_t at = 0; at < format.size(); ++at) {
    if (format[at] == '%' && at + 1 < format.size()) {
      const char next = format[at + 1];
      if (next == 'D' || next == 'F' || next == '%') {
        expanded += next == 'D' ? "%m/%d/%y" : next == 'F' ? "%Y-%m-%d" : "%%";
        ++at;
        continue;
      }
    }
    expanded += format[at];
  }
  return expanded;
}

size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The first visible character of the text between two fields; a blank when
// there are only blanks.
std::optional<std::string> SeparatorOf(std::string_view between) {
  if (between.empty()) return std::nullopt;
  const size_t first = between.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::string(" ");
  const size_t length = Utf8SequenceLength(static_cast<unsigned char>(between[first]));
  return std::string(between.substr(first, length));
}

}  // namespace

IntlDateSettings IntlFromDateFormat(std::string_view written) {
  const std::string format = ExpandShorthands(written);
  IntlDateSettings settings;
  DateField firstField = DateField::None;
  std::string between;  // literal text after the first field
  for (size_t at = 0; at < format.size(); ++at) {
    if (format[at] != '%') {
      if (firstField != DateField::None) between += format[at];
      continue;
    }
    // glibc flags, a width and the E/O modifiers may sit between '%' and the conversion.
    size_t conversion = at + 1;
    while (conversion < format.size() && std::string_view("-_0^#").find(format[conversion]) != std::string_view::npos)
      ++conversion;
    while (conversion < format.size() && format[conversion] >= '0' && format[conversion] <= '9') ++conversion;
    if (conversion < format.size() && (format[conversion] == 'E' || format[conversion] == 'O')) ++conversion;
    if (conversion >= format.size()) break;
    at = conversion;
    if (format[conversion] == '%') {
      if (firstField != DateField::None) between += '%';
      continue;
    }
    const DateField field = FieldOfConversion(format[conversion]);
    if (field == DateField::None) continue;
    if (firstField == DateField::None) {
      firstField = field;
      continue;
    }
    settings.separator = SeparatorOf(between);
    break;
  }
  switch (firstField) {
    case DateField::Month: settings.order = "0"; break;
    case DateField::Day: settings.order = "1"; break;
    case DateField::Year: settings.order = "2"; break;
    case DateField::None: break;
  }
  return settings;
}

namespace {

// The process's global locale is left alone: only LC_TIME of the environment
// is consulted, through a locale object of our own. An environment naming a
// locale that is not installed leaves the program in "C", so that is used.
IntlDateSettings ReadLocaleIntlDate() {
  locale_t timeLocale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (timeLocale == static_cast<locale_t>(0)) timeLocale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  if (timeLocale == static_cast<locale_t>(0)) return {};
  const char* dateFormat = nl_langinfo_l(D_FMT, timeLocale);
  const std::string format = dateFormat != nullptr ? dateFormat : "";
  freelocale(timeLocale);
  return IntlFromDateFormat(format);
}

// The variables that choose the LC_TIME locale; an unset one differs from an empty one.
constexpr std::array<const char*, 4> kLocaleVariables = {"LC_ALL", "LC_TIME", "LANG", "LOCPATH"};

struct LocaleKey {
  std::array<std::optional<std::string>, kLocaleVariables.size()> values;
  bool operator==(const LocaleKey&) const = default;
};

LocaleKey CurrentLocaleKey() {
  LocaleKey key;
  for (size_t i = 0; i < kLocaleVariables.size(); ++i)
    if (const char* value = std::getenv(kLocaleVariables[i]); value != nullptr) key.values[i] = value;
  return key;
}

}  // namespace

// Opening a locale costs far more than a dialog call, so the answer is kept
// for as long as the environment names the same locale.
IntlDateSettings LocaleIntlDate() {
  struct Kept {
    LocaleKey key;
    IntlDateSettings settings;
  };
  thread_local std::optional<Kept> kept;
  LocaleKey key = CurrentLocaleKey();
  if (!kept || !(kept->key == key)) kept = Kept{std::move(key), ReadLocaleIntlDate()};
  return kept->settings;
}

}  // namespace cwrun
