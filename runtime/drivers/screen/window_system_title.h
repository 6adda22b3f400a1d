#pragma once
// The title that the window system shows, in the host's own UTF-8. A window's
// title in code page 1252 may have lost characters on the way; a host
// that still has the original text sets it here for the length of one call.
#include <optional>
#include <string>

namespace cwrun {

void SetWindowSystemTitle(std::optional<std::string> utf8);
std::optional<std::string> WindowSystemTitle();

}  // namespace cwrun
