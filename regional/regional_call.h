#pragma once
#include <cstdint>

namespace veldrin {

// One call of CALENDAR1.
int32_t Calendar1(int32_t startDate);

}  // namespace veldrin
