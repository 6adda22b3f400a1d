#include <vector>

#include "runtime/render/font_key.h"
#include "runtime/render/fonts.h"
#include "runtime/render/units.h"

namespace cwrun {
namespace {

// The base units of the old system font (6 by 13 pixels), used when no font
// file can be found, so a window still has a size.
constexpr FontBaseUnits kFallbackBaseUnits{6, 13};

double gScale = 1.0;

// A window's units are asked for on every open and every frame; its font's
// metrics do not change, and a process sees few window fonts.
constexpr size_t kMaxKeptFonts = 64;

struct KeptUnits {
  Font font;
  DialogUnits units;
};

}  // namespace

void SetRenderScale(double scale) { gScale = scale > 0 && std::isfinite(scale) ? scale : 1.0; }
double RenderScale() { return gScale; }

DialogUnits UnitsAtScaleOne(const Font& windowFont) {
  static std::vector<KeptUnits> kept;
  for (const KeptUnits& known : kept)
    if (SameFace(known.font, windowFont)) return known.units;
  const FontBaseUnits base = BaseUnitsOf(windowFont).value_or(kFallbackBaseUnits);
  const DialogUnits units{base.averageWidth / 4.0, base.height / 8.0};
  if (kept.size() >= kMaxKeptFonts) kept.clear();
  kept.push_back({windowFont, units});
  return units;
}

DialogUnits DialogUnitsOf(const Window& window) {
  const DialogUnits units = UnitsAtScaleOne(window.font);
  return {units.x * gScale, units.y * gScale};
}

}  // namespace cwrun
