#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace veldrin {

// One call of CALENDAR: a null title leaves the window's own.
int32_t Calendar(int32_t startDate, std::optional<std::string_view> titleText, std::string_view markText);

}  // namespace veldrin
