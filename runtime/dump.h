#pragma once
#include <string>

#include "runtime/window_model.h"

namespace cwrun {

// One line of JSON: title, status, focus, controls [{n, kind, visible, enabled,
// x, y, w, h, text, colour, mark}]. Texts are converted from code page 1252.
std::string DumpWindow(const Window& window);
std::string Cp1252ToUtf8(std::string_view text);
// The way back: a character code page 1252 cannot hold becomes '?'. Text that
// is not valid UTF-8 is given back as it stands, taken to be code page 1252 already.
std::string Utf8ToCp1252(std::string_view text);

}  // namespace cwrun
