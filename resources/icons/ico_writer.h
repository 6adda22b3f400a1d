#pragma once
// Writes the library's icon files in the format the runtime's reader takes.
#include <cstdint>
#include <vector>

#include "runtime/base/result.h"
#include "runtime/render/icons/ico_reader.h"

namespace cwrun {

// Opaque pixels take the nearest of no colour: each must be one of the 2
// (black, white) or 16 standard colours of its depth.
Result<std::vector<uint8_t>> EncodeIcon(const std::vector<IconImage>& images);

}  // namespace cwrun
