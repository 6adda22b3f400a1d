#pragma once
// Window fonts: found through fontconfig, opened with SDL2_ttf at the pixel
// size of their points at 96 DPI times the scale, and kept open.
#include <optional>

#include "runtime/window_model.h"

typedef struct _TTF_Font TTF_Font;

namespace cwrun {

constexpr double kScreenDpi = 96.0;

// Null when no font file can be found or opened for the face.
TTF_Font* OpenFont(const Font& font, double scale);

// Average character width and character height in pixels at scale 1, as
// Windows measures a dialog's base units; none without a font file.
struct FontBaseUnits {
  int averageWidth = 0;
  int height = 0;
};
std::optional<FontBaseUnits> BaseUnitsOf(const Font& font);

}  // namespace cwrun
