#pragma once
// Where the parts of both dialogs stand, for tests that point at them on a
// real screen.
#include <cmath>
#include <utility>

#include "runtime/render/render.h"

namespace screen_test {

inline const cwrun::Font kCalendarFont{"Arial", 9, -1, 700};
inline const cwrun::Font kRegionalFont{"Times New Roman", 8, -1, 400};

// Centre of a day cell of either dialog's grid, in dialog units.
inline std::pair<double, double> CellCentre(int cell, const int* rowY) {
  const int column = (cell - 1) % 7, row = (cell - 1) / 7;
  return {3 + 12 * column + 4.0, rowY[row] + 4.0};
}
inline constexpr int kCalendarRows[] = {19, 29, 39, 49, 59, 69};
inline constexpr int kRegionalRows[] = {18, 29, 39, 50, 62, 73};

// The window-relative pixel of a point in dialog units, at scale 1.
inline std::pair<int, int> PixelOf(const cwrun::Font& windowFont, double x, double y) {
  cwrun::Window window;
  window.font = windowFont;
  const cwrun::DialogUnits units = cwrun::DialogUnitsOf(window);
  return {static_cast<int>(std::lround(x * units.x)), static_cast<int>(std::lround(y * units.y))};
}

}  // namespace screen_test
