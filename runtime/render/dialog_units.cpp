#include "runtime/render/fonts.h"
#include "runtime/render/units.h"

namespace cwrun {
namespace {

// The base units of the old system font (6 by 13 pixels), used when no font
// file can be found, so a window still has a size.
constexpr FontBaseUnits kFallbackBaseUnits{6, 13};

double gScale = 1.0;

}  // namespace

void SetRenderScale(double scale) { gScale = scale > 0 && std::isfinite(scale) ? scale : 1.0; }
double RenderScale() { return gScale; }

DialogUnits UnitsAtScaleOne(const Font& windowFont) {
  const FontBaseUnits base = BaseUnitsOf(windowFont).value_or(kFallbackBaseUnits);
  return {base.averageWidth / 4.0, base.height / 8.0};
}

DialogUnits DialogUnitsOf(const Window& window) {
  const DialogUnits units = UnitsAtScaleOne(window.font);
  return {units.x * gScale, units.y * gScale};
}

}  // namespace cwrun
