#pragma once
// Which FreeType drew a glyph, as the glyph cache stamps it; seen without
// FreeType's own headers.
#include <string>
#include <string_view>

namespace cwrun {

// Of the FreeType that FreeType() opens, opening it; empty when it cannot be
// opened or cannot be stamped.
std::string FreeTypeStamp();
bool FreeTypeLoaded();

// Whether the FreeType a stamp names is the one FreeType() would open now:
// the same version in the same file, found the same way. Opens nothing.
bool FreeTypeStampHolds(std::string_view stamp);

}  // namespace cwrun
