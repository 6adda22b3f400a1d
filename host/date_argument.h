#pragma once
// --date: an ISO date YYYY-MM-DD, or a standard date number (0 is today).
#include <string_view>

#include "runtime/base/codes.h"
#include "runtime/base/result.h"

namespace veldrin_host {

cwrun::Result<cwrun::StandardDate> ParseDateArgument(std::string_view text);

}  // namespace veldrin_host
