#pragma once
// Hooks that only tests call.

namespace cwrun {

// From now on windows are measured and drawn as if no font file could be
// found: no text is drawn, and dialog units, natural sizes and line heights
// take their fixed fallbacks, so an image shows only the drawing and does not
// depend on the installed fonts. False, and no change, once a font has been
// asked for in this process: what was measured with it is kept.
bool DrawWithoutFonts();

}  // namespace cwrun
