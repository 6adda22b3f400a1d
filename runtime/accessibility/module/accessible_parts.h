#pragma once
// How a screen reader meets a window: its parts, their names and the month
// grid's cells, read from the live window model each time they are asked for.
// Nothing here is kept between calls, so nothing can go stale.
#include <optional>
#include <string>
#include <vector>

#include "runtime/render/render.h"
#include "runtime/windows/window_model.h"

namespace cwrun {

enum class PartRole { Label, Spin, Button, Grid, StatusBar };

// A part names one control; the grid names its first cell region, the status bar 0.
struct Part {
  PartRole role = PartRole::Label;
  ControlNumber control = 0;
  friend bool operator==(const Part&, const Part&) = default;
};

inline constexpr int kGridRows = 6;
inline constexpr int kGridColumns = 7;

// In chain order: the bound texts that are not day numbers (labels), spins,
// the grid where its first cell lies, buttons, then the status bar.
std::vector<Part> AccessibleParts(const Window& window);

// The title, else the text of a bound date (an untitled window is named by
// the date it shows), UTF-8.
std::string WindowName(const Window& window);
std::string PartName(const Window& window, const Part& part);
bool PartShowing(const Window& window, const Part& part);

// The cell regions in chain order, row by row: empty unless they fill the grid.
std::vector<ControlNumber> GridCells(const Window& window);

struct CellView {
  bool showing = false;  // it shows a day of the shown month
  StandardDate date = 0;
  bool selected = false;  // the date being chosen
  bool today = false;
  bool marked = false;
};
CellView ViewCell(const Window& window, ControlNumber region);
// "Tuesday, December 22, 2026"; empty for a date out of range.
std::string SpokenDate(StandardDate date);
// Its spoken date, ", selected" after it for the chosen day; empty when not showing.
std::string CellName(const CellView& cell);
std::string CellDescription(const CellView& cell);  // "today", "marked", both or empty
// The weekday of the grid's column 0..6, as its days show it; empty when none shows.
std::string ColumnWeekday(const Window& window, int column);
// The region of the cell that holds the date being chosen, 0 when none shows.
ControlNumber SelectedCell(const Window& window);

// Where a part is drawn, in the window's pixels: a control's own place, the
// grid's the box round its cells, the status bar's below the controls.
PixelPlace PartPlace(const Window& window, const Part& part);

// A spin's value as its variable holds it.
double SpinValue(const Control& spin);
// What a spin's value means to the user: the day the window now shows
// ("Saturday, January 23, 2027" for a month stepped past December), else the
// month the spins show ("December 2030"), else what the spin shows.
std::string SpinValueText(const Window& window, const Control& spin);

}  // namespace cwrun
