#pragma once
// The objects of every window the screen shows, made when first asked for and
// kept for the window's life, so that a part keeps one identity on the bus.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/accessibility/module/accessible_objects.h"

namespace cwrun {

// A cell as a reader last read it: it keeps what it read until told.
struct CellTold {
  std::string name;
  std::string description;
  bool showing = false;

  bool operator==(const CellTold&) const = default;
};
CellTold TellOfCell(const Window& window, ControlNumber region);

// What the bus was last told of a window, to announce only what changed.
struct Announced {
  bool opened = false;  // the window's opening went out, once the bridge listened
  ControlNumber focus = 0;  // the keyboard's focus, which is the reader's
  std::string typed;  // what was being typed into the focused spin
  ControlNumber selectedCell = 0;
  std::string day;  // the chosen day as last spoken
  std::string windowName;
  std::map<std::pair<PartRole, ControlNumber>, std::string> names;
  std::map<ControlNumber, double> values;
  std::vector<CellTold> cells;  // one per cell object, from when it was made
};

struct TrackedWindow {
  WindowReference reference = 0;
  AtkObject* object = nullptr;
  std::map<std::pair<PartRole, ControlNumber>, AtkObject*> parts;
  std::vector<AtkObject*> cells;  // made with the grid, one per cell
  std::vector<AtkObject*> headers;  // the grid's column headers, made when first asked for
  Announced announced;
};

AtkObject* ApplicationObject();
std::vector<TrackedWindow>& TrackedWindows();
TrackedWindow* FindTracked(WindowReference window);
// Where the reader was last told the focus is; before the opening is
// announced, the window's own focus.
ControlNumber ReaderFocusIn(const Window& window);

// Opens or closes the window's part of the tree.
TrackedWindow& TrackWindow(const Window& window);
void ForgetWindow(WindowReference window);

AtkObject* PartObject(TrackedWindow& tracked, const Part& part);
AtkObject* CellObject(TrackedWindow& tracked, const Part& grid, int cellIndex);
AtkObject* ColumnHeaderObject(TrackedWindow& tracked, const Part& grid, int column);

}  // namespace cwrun
