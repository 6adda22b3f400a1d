#pragma once
// The system initialisation file: sections and entries matched without regard
// to case; ';' comments; blanks around '=' ignored; CRLF accepted.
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

}  // namespace cwrun
