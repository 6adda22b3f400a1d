#pragma once
#include <string>
#include <string_view>

namespace veldrin_host {

// A user's text in single quotes, fit for one line of a message: control bytes
// are escaped and a long text is cut.
std::string Quote(std::string_view text);

}  // namespace veldrin_host
