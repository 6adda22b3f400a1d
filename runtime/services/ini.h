#pragma once
// The system initialisation file: sections and entries matched without regard
// to case; ';' comments; blanks around '=' ignored; CRLF accepted.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cwrun {

// An empty file name selects the default file (see DefaultIniPath). When the
// default file does not exist at all, section "Intl" entries "iDate" and
// "sDate" are answered from the LC_TIME locale.
std::string ReadIniEntry(std::string_view section, std::string_view entry,
                         std::string_view defaultValue = {}, std::string_view file = {});

// $VELDRIN_INI, else ${XDG_CONFIG_HOME:-~/.config}/veldrin/win.ini, unless overridden.
std::filesystem::path DefaultIniPath();
void SetDefaultIniOverride(std::optional<std::filesystem::path> path);  // the command's --ini

// A file larger than kMaxIniBytes is not read: it answers as an unreadable
// file does (the default), and the command refuses it.
constexpr size_t kMaxIniBytes = size_t{1} << 20;

// Where a value came from, for a command's --help or diagnostics.
enum class IniOrigin { File, Locale, Absent };

struct IniLookup {
  std::optional<std::string> value;
  IniOrigin origin = IniOrigin::Absent;
  std::filesystem::path file;  // the file that was consulted
};

// ReadIniEntry without the default, saying where the value came from.
IniLookup LookUpIniEntry(std::string_view section, std::string_view entry, std::string_view file = {});

// The entry's value in the text of an initialisation file, or nullopt.
std::optional<std::string> FindIniEntry(std::string_view content, std::string_view section,
                                        std::string_view entry);

// What a strftime date format such as "%d.%m.%Y" says about the regional date:
// order "0" month first, "1" day first, "2" year first; the separator is the
// first character between the first two fields. Either is nullopt when the
// format does not tell.
struct IntlDateSettings {
  std::optional<std::string> order;
  std::optional<std::string> separator;
};
IntlDateSettings IntlFromDateFormat(std::string_view format);
// The same for the date format (D_FMT) of the user's LC_TIME locale.
IntlDateSettings LocaleIntlDate();

}  // namespace cwrun
