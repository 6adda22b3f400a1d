#include "regional/regional_call.h"

namespace veldrin {

int32_t Calendar1(int32_t) { return 0; }

}  // namespace veldrin
