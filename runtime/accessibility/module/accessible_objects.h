#pragma once
// The ATK objects of the accessible tree. Each refers to its window by
// reference and to a control by number, and reads the window model whenever
// it is asked; a closed window's objects are defunct.
#include <atk/atk.h>

#include "runtime/accessibility/module/accessible_parts.h"

namespace cwrun {

enum class ObjectKind { Application, Window, Part, Cell };

struct AccessibleObject {
  AtkObject parent;
  ObjectKind kind;
  WindowReference window;  // 0 once the window has closed
  Part part;               // Part objects; a cell's part is its region
  int cellIndex;           // Cell objects: 0..41, row by row
};

AtkObject* NewApplicationObject();
AtkObject* NewWindowObject(WindowReference window, AtkObject* application);
AtkObject* NewPartObject(WindowReference window, const Part& part, AtkObject* parentObject);
AtkObject* NewCellObject(WindowReference window, ControlNumber region, int cellIndex, AtkObject* grid);

AccessibleObject* AsAccessible(gpointer object);
// The window the object belongs to while it is open, else null.
Window* LiveWindow(const AccessibleObject& object);
// The control the object names in its open window, else null.
Control* LiveControl(const AccessibleObject& object);

// The runtime's input was given something to do by a screen reader's request.
void NoteInputHanded();
// Whether that happened since the last time this was asked.
bool TakeInputHanded();

}  // namespace cwrun
