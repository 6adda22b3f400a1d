#include "calendar/calendar_call.h"

namespace veldrin {

int32_t Calendar(int32_t, std::optional<std::string_view>, std::string_view) { return 0; }

}  // namespace veldrin
