#pragma once
// Texts are code page 1252 bytes; fonts and SDL want UTF-8.
#include <string>
#include <string_view>

namespace cwrun {

std::string DrawableText(std::string_view cp1252);

}  // namespace cwrun
