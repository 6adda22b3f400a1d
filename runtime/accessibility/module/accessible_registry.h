#pragma once
// The objects of every window the screen shows, made when first asked for and
// kept for the window's life, so that a part keeps one identity on the bus.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/accessibility/module/accessible_objects.h"

namespace cwrun {

// Where the screen reader is told the user is: the control with the keyboard
// focus, or the grid while the user moves its day with the focus elsewhere.
struct ReaderFocus {
  ControlNumber control = 0;
  bool grid = false;
  friend bool operator==(const ReaderFocus&, const ReaderFocus&) = default;
};

// What the bus was last told of a window, to announce only what changed.
struct Announced {
  bool opened = false;  // the window's opening went out, once the bridge listened
  ReaderFocus reader;
  ControlNumber focus = 0;
  std::string typed;  // what was being typed into the focused spin
  ControlNumber selectedCell = 0;
  std::string windowName;
  std::map<std::pair<PartRole, ControlNumber>, std::string> names;
  std::map<ControlNumber, double> values;
};

struct TrackedWindow {
  WindowReference reference = 0;
  AtkObject* object = nullptr;
  std::map<std::pair<PartRole, ControlNumber>, AtkObject*> parts;
  std::vector<AtkObject*> cells;  // made with the grid, one per cell
  Announced announced;
};

AtkObject* ApplicationObject();
std::vector<TrackedWindow>& TrackedWindows();
TrackedWindow* FindTracked(WindowReference window);
// Where the reader is told the focus is in the window; before the opening is
// announced, the window's own focus.
ReaderFocus ReaderFocusIn(const Window& window);

// Opens or closes the window's part of the tree.
TrackedWindow& TrackWindow(const Window& window);
void ForgetWindow(WindowReference window);

AtkObject* PartObject(TrackedWindow& tracked, const Part& part);
AtkObject* CellObject(TrackedWindow& tracked, const Part& grid, int cellIndex);

}  // namespace cwrun
