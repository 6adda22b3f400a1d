#pragma once
// Dialog units of a font at scale 1, and the rounding from units to pixels.
#include <cmath>

#include "runtime/render/render.h"

namespace cwrun {

DialogUnits UnitsAtScaleOne(const Font& windowFont);

// Edges are rounded on their own, so neighbouring controls share a pixel edge.
inline int PixelsOf(double units, double unitSize) { return static_cast<int>(std::lround(units * unitSize)); }

}  // namespace cwrun
