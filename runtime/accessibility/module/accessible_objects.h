#pragma once
// The ATK objects of the accessible tree. Each refers to its window by
// reference and to a control by number, and reads the window model whenever
// it is asked; a closed window's objects are defunct.
#include <atk/atk.h>

#include "runtime/accessibility/module/accessible_parts.h"

namespace cwrun {

enum class ObjectKind { Application, Window, Part, Cell, ColumnHeader };

struct AccessibleObject {
  AtkObject parent;
  ObjectKind kind;
  WindowReference window;  // 0 once the window has closed
  Part part;               // Part objects; a cell's part is its region
  int cellIndex;           // Cell objects: 0..41, row by row; column headers: 0..6
};

AtkObject* NewApplicationObject();
AtkObject* NewWindowObject(WindowReference window, AtkObject* application);
AtkObject* NewPartObject(WindowReference window, const Part& part, AtkObject* parentObject);
AtkObject* NewCellObject(WindowReference window, ControlNumber region, int cellIndex, AtkObject* grid);
// Named by the weekday of its column; the grid's part, not one of its children.
AtkObject* NewColumnHeaderObject(WindowReference window, ControlNumber firstCell, int column, AtkObject* grid);

// Where a message said about the object is kept while it goes out as its description.
inline constexpr const char* kAnnouncementKey = "cw-announcement";

AccessibleObject* AsAccessible(gpointer object);
// The window the object belongs to while it is open, else null.
Window* LiveWindow(const AccessibleObject& object);
// The control the object names in its open window, else null.
Control* LiveControl(const AccessibleObject& object);

// The runtime's input was given something to do by a screen reader's request.
void NoteInputHanded();
// Whether that happened since the last time this was asked.
bool TakeInputHanded();
// A push button was pressed from the keyboard or by a screen reader, so
// that the press is heard though the day it gives is the day shown.
void NoteButtonPress();
bool TakeButtonPress();

}  // namespace cwrun
