#pragma once
// Hooks of the renderer that only tests use.
#include <string>

#include "runtime/render/render.h"

namespace cwrun {

// An icon file (found as windows find theirs) decoded as it is drawn, with
// alpha 0 where it is transparent; empty when missing or undecodable.
PixelBuffer IconPixels(const std::string& file);

// From now on windows are measured and drawn as if no font file could be
// found: no text is drawn, and dialog units, natural sizes and line heights
// take their fixed fallbacks, so an image shows only the drawing and does not
// depend on the installed fonts. False, and no change, once a font has been
// asked for in this process: what was measured with it is kept.
bool DrawWithoutFonts();

}  // namespace cwrun
