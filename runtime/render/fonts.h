#pragma once
// Window fonts: found through fontconfig, opened with SDL2_ttf at the pixel
// size of their points at 96 DPI times the scale, and kept open.

#include "runtime/windows/window_model.h"

typedef struct _TTF_Font TTF_Font;

namespace cwrun {

constexpr double kScreenDpi = 96.0;

// Starts fontconfig and FreeType on a thread of their own, so that reading
// the font configuration overlaps other start-up work; they read the
// environment meanwhile, so it must not change until the start is done. The
// first StartFonts waits for it and then calls whenStarted (may be null) on
// its own thread. False, and no call, when they have started or are starting
// already or no thread could be had.
bool StartFontsAhead(void (*whenStarted)());

// Starts fontconfig and FreeType here, or waits for the start ahead; true
// when fonts can be opened. OpenFont calls it.
bool StartFonts();

// Null when no font file can be found or opened for the face.
TTF_Font* OpenFont(const Font& font, double scale);

}  // namespace cwrun
