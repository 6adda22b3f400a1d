// The object types: one base that answers names, roles, states and children
// from the window model, and subtypes that add an interface each.
#include "runtime/accessibility/module/accessible_objects.h"

#include <algorithm>
#include <string>

#include "runtime/accessibility/module/accessible_interfaces.h"
#include "runtime/accessibility/module/accessible_registry.h"
#include "runtime/windows/windows.h"

namespace cwrun {
namespace {

// Both flags are latches: the Note functions set them, the Take functions read and clear them, so
// several notes between two takes count as one.
bool gInputHanded = false;
bool gButtonPress = false;

// ATK keeps the strings it is given only until the next call; each object
// keeps its last answer here.
const gchar* Kept(AtkObject* object, const char* key, std::string text) {
  // Storing under a key frees the string stored there before, so a pointer returned earlier for
  // that key is dead after this line. Names and descriptions use separate keys, so asking for one
  // leaves the other valid.
  g_object_set_data_full(G_OBJECT(object), key, g_strdup(text.c_str()), g_free);
  return static_cast<const gchar*>(g_object_get_data(G_OBJECT(object), key));
}

// The switch has no default, so that a compiler can warn when a new PartRole lacks a case. A value
// outside the enum falls through to the unknown role.
AtkRole RoleOf(PartRole role) {
  switch (role) {
    case PartRole::Label:
      return ATK_ROLE_LABEL;
    case PartRole::Spin:
      return ATK_ROLE_SPIN_BUTTON;
    case PartRole::Button:
      return ATK_ROLE_PUSH_BUTTON;
    case PartRole::Grid:
      // A calendar, as toolkits name a date grid: screen readers then speak
      // the day that moves, not the row of a table.
      return ATK_ROLE_CALENDAR;
    case PartRole::StatusBar:
      return ATK_ROLE_STATUSBAR;
  }
  return ATK_ROLE_UNKNOWN;
}

std::string NameOf(const AccessibleObject& object) {
  // The application belongs to no window, so it has to be answered before the LiveWindow test,
  // which would leave it nameless. The null test matters because a std::string must not be built
  // from a null pointer.
  if (object.kind == ObjectKind::Application) return g_get_prgname() ? g_get_prgname() : "";
  const Window* window = LiveWindow(object);
  if (window == nullptr) return {};
  switch (object.kind) {
    case ObjectKind::Window:
      return WindowName(*window);
    case ObjectKind::Part:
      return PartName(*window, object.part);
    case ObjectKind::Cell:
      // A cell's part.control is the number of its own region, not of the grid, so the view is
      // worked out for this one cell at each call.
      return CellName(ViewCell(*window, object.part.control));
    case ObjectKind::ColumnHeader:
      return ColumnWeekday(*window, object.cellIndex);
    case ObjectKind::Application:
      break;
  }
  return {};
}

const gchar* GetName(AtkObject* atk) { return Kept(atk, "cw-name", NameOf(*AsAccessible(atk))); }

const gchar* GetDescription(AtkObject* atk) {
  const AccessibleObject& object = *AsAccessible(atk);
  const Window* window = LiveWindow(object);
  // An announcement takes the place of the description for every kind of object, and is looked at
  // before the window test, so it is still given after the window has closed.
  if (const auto* announcement = static_cast<const char*>(g_object_get_data(G_OBJECT(atk), kAnnouncementKey)))
    return Kept(atk, "cw-description", announcement);
  if (object.kind != ObjectKind::Cell || window == nullptr) return Kept(atk, "cw-description", "");
  return Kept(atk, "cw-description", CellDescription(ViewCell(*window, object.part.control)));
}

// A spin's value text goes as the attribute screen readers take for it.
AtkAttributeSet* GetAttributes(AtkObject* atk) {
  const AccessibleObject& object = *AsAccessible(atk);
  const Window* window = LiveWindow(object);
  const Control* spin = LiveControl(object);
  // A null list is GLib's empty list, so objects other than a live spin simply have no attributes.
  if (object.kind != ObjectKind::Part || object.part.role != PartRole::Spin || window == nullptr || spin == nullptr)
    return nullptr;
  // The caller owns the returned set, and ATK frees the struct, name and value each with g_free.
  // All three must therefore come from GLib's allocator, even the constant name.
  auto* valueText = g_new(AtkAttribute, 1);
  valueText->name = g_strdup("valuetext");
  valueText->value = g_strdup(SpinValueText(*window, *spin).c_str());
  return g_slist_append(nullptr, valueText);
}

void AddShowing(AtkStateSet* states) {
  atk_state_set_add_state(states, ATK_STATE_VISIBLE);
  atk_state_set_add_state(states, ATK_STATE_SHOWING);
}

void AddEnabled(AtkStateSet* states) {
  atk_state_set_add_state(states, ATK_STATE_ENABLED);
  atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
}

// Showing and enabled are told apart: a visible but disabled button gets VISIBLE and SHOWING
// without ENABLED and SENSITIVE. Labels get no more than these four states.
void AddControlStates(const Window& window, const Control& control, const Part& part, AtkStateSet* states) {
  if (PartShowing(window, part)) AddShowing(states);
  if (control.enabled) AddEnabled(states);
  // The reader's focus is the keyboard's: on a grid cell where the window
  // lets the keyboard into the grid, the grid is focused with that cell.
  const ControlNumber reader = ReaderFocusIn(window);
  if (part.role == PartRole::Button || part.role == PartRole::Spin) {
    atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
    if (reader == control.number) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  }
  if (part.role == PartRole::Grid) {
    // GridCells is empty unless the window has a complete grid, and then both searches below fail
    // and the grid is neither focusable nor focused. One cell that can take the focus is enough to
    // make the whole grid focusable.
    const std::vector<ControlNumber> cells = GridCells(window);
    const bool takesFocus = std::any_of(cells.begin(), cells.end(), [&](ControlNumber cell) {
      const Control* region = FindControl(window, cell);
      return region != nullptr && CanTakeFocus(*region);
    });
    if (takesFocus) atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
    if (std::find(cells.begin(), cells.end(), reader) != cells.end()) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  }
  if (part.role == PartRole::Spin) atk_state_set_add_state(states, ATK_STATE_EDITABLE);
  if (part.role == PartRole::Button && control.isDefault) atk_state_set_add_state(states, ATK_STATE_DEFAULT);
}

// Returns a new set that the caller owns, built afresh at each call from the window as it is now.
AtkStateSet* RefStateSet(AtkObject* atk) {
  AtkStateSet* states = atk_state_set_new();
  const AccessibleObject& object = *AsAccessible(atk);
  // The application's window reference is 0, so without this early return it would be reported as
  // DEFUNCT by the test below.
  if (object.kind == ObjectKind::Application) return states;
  const Window* window = LiveWindow(object);
  if (window == nullptr) {
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  switch (object.kind) {
    case ObjectKind::Window:
      AddShowing(states);
      AddEnabled(states);
      atk_state_set_add_state(states, ATK_STATE_ACTIVE);
      atk_state_set_add_state(states, ATK_STATE_MODAL);
      break;
    case ObjectKind::Part:
      // The status bar is a part without a control: its number is 0 and LiveControl gives null for
      // it. It must be handled before the lookup, or it would end with no states.
      if (object.part.role == PartRole::StatusBar) {
        AddShowing(states);
        AddEnabled(states);
      } else if (const Control* control = LiveControl(object)) {
        AddControlStates(*window, *control, object.part, states);
      }
      break;
    case ObjectKind::Cell: {
      // Blank cells are selectable too, but they get none of the other states: showing, enabled,
      // selected and focused all depend on cell.showing.
      atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
      const CellView cell = ViewCell(*window, object.part.control);
      if (cell.showing) {
        AddShowing(states);
        AddEnabled(states);
      }
      if (cell.showing && cell.selected) atk_state_set_add_state(states, ATK_STATE_SELECTED);
      // A cell is focusable just while the reader's focus is on it, so moving the focus changes
      // both states on the old cell and on the new one.
      if (cell.showing && ReaderFocusIn(*window) == object.part.control) {
        atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
        atk_state_set_add_state(states, ATK_STATE_FOCUSED);
      }
      break;
    }
    case ObjectKind::ColumnHeader:
      AddShowing(states);
      AddEnabled(states);
      break;
    case ObjectKind::Application:
      break;
  }
  return states;
}

// This count is also the bound RefChild checks its index against. A closed window has no children,
// and a grid has all its rows times columns, 6 * 7 = 42, whether or not each cell shows a day.
gint ChildCount(AtkObject* atk) {
  const AccessibleObject& object = *AsAccessible(atk);
  const Window* window = object.kind == ObjectKind::Application ? nullptr : LiveWindow(object);
  switch (object.kind) {
    case ObjectKind::Application:
      return static_cast<gint>(TrackedWindows().size());
    case ObjectKind::Window:
      return window ? static_cast<gint>(AccessibleParts(*window).size()) : 0;
    case ObjectKind::Part:
      return window && object.part.role == PartRole::Grid ? kGridRows * kGridColumns : 0;
    case ObjectKind::Cell:
    case ObjectKind::ColumnHeader:
      return 0;
  }
  return 0;
}

AtkObject* RefChild(AtkObject* atk, gint index) {
  const AccessibleObject& object = *AsAccessible(atk);
  // This test does more than check the range. A closed window counts 0 children, so LiveWindow
  // cannot be null where it is dereferenced below, and of the parts just a live grid gets past
  // here, so the last branch can take the object for a grid.
  if (index < 0 || index >= ChildCount(atk)) return nullptr;
  AtkObject* child = nullptr;
  if (object.kind == ObjectKind::Application) {
    child = TrackedWindows()[static_cast<size_t>(index)].object;
  } else if (TrackedWindow* tracked = FindTracked(object.window)) {
    if (object.kind == ObjectKind::Window)
      child = PartObject(*tracked, AccessibleParts(*LiveWindow(object))[static_cast<size_t>(index)]);
    else
      child = CellObject(*tracked, object.part, index);
  }
  // ATK's ref_child gives the caller a reference of its own to drop, so one is added to the
  // borrowed pointer found above.
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// The answer has to match the index at which RefChild returns the same object, so windows and
// parts are searched in the very lists RefChild indexes.
gint IndexInParent(AtkObject* atk) {
  const AccessibleObject& object = *AsAccessible(atk);
  switch (object.kind) {
    case ObjectKind::Application:
      return -1;
    case ObjectKind::Window: {
      const auto& windows = TrackedWindows();
      for (size_t at = 0; at < windows.size(); ++at)
        if (windows[at].object == atk) return static_cast<gint>(at);
      return -1;
    }
    case ObjectKind::Part: {
      const Window* window = LiveWindow(object);
      if (window == nullptr) return -1;
      // The list is rebuilt at each call because a part's place in it follows the window's
      // controls. A part no longer listed gets -1.
      const std::vector<Part> parts = AccessibleParts(*window);
      for (size_t at = 0; at < parts.size(); ++at)
        if (parts[at] == object.part) return static_cast<gint>(at);
      return -1;
    }
    case ObjectKind::Cell:
      return object.cellIndex;
    case ObjectKind::ColumnHeader:
      // A header has the grid as its parent but is not counted among the grid's children, so the
      // column kept in its cellIndex must not be given out as a child index: column 3 would be
      // taken for cell 3.
      return -1;
  }
  return -1;
}

void ObjectInit(AccessibleObject*) {}

}  // namespace
}  // namespace cwrun

using CwAccessible = cwrun::AccessibleObject;
// GObject copies the parent's class struct into the start of this one, so AtkObjectClass must stay
// the first member. In the same way AccessibleObject must begin with its AtkObject.
struct CwAccessibleClass {
  AtkObjectClass parent;
};

// The macro builds its names from CwAccessible and cw_accessible: it needs the alias and the class
// struct above, and the init and class_init functions below, under exactly these names.
G_DEFINE_TYPE(CwAccessible, cw_accessible, ATK_TYPE_OBJECT)

static void cw_accessible_init(CwAccessible* object) { cwrun::ObjectInit(object); }

// The subtypes inherit these functions, as a GObject class starts as a copy of its parent's; their
// own class_init can stay empty. Role and parent are not overridden: ATK's defaults answer them
// from what Made stores in the object.
static void cw_accessible_class_init(CwAccessibleClass* type) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(type);
  atk->get_name = cwrun::GetName;
  atk->get_attributes = cwrun::GetAttributes;
  atk->get_description = cwrun::GetDescription;
  atk->ref_state_set = cwrun::RefStateSet;
  atk->get_n_children = cwrun::ChildCount;
  atk->ref_child = cwrun::RefChild;
  atk->get_index_in_parent = cwrun::IndexInParent;
}

// One subtype per kind of object, so that each offers only what it does;
// all but the application have a place on the screen.
#define CW_SUBTYPE(TypeName, type_name, INTERFACE, InitInterface)                                 \
  using TypeName = CwAccessible;                                                                  \
  using TypeName##Class = CwAccessibleClass;                                                      \
  G_DEFINE_TYPE_WITH_CODE(TypeName, type_name, cw_accessible_get_type(),                          \
                          G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, cwrun::InitComponent)         \
                              G_IMPLEMENT_INTERFACE(INTERFACE, InitInterface))                    \
  static void type_name##_init(TypeName*) {}                                                      \
  static void type_name##_class_init(TypeName##Class*) {}

// Labels and the status bar: a place, nothing more.
using CwPart = CwAccessible;
using CwPartClass = CwAccessibleClass;
// Written out because CW_SUBTYPE always adds a second interface. As with the other subtypes, the
// instance struct is AccessibleObject itself, so AsAccessible works on all of them and no subtype
// has fields of its own.
G_DEFINE_TYPE_WITH_CODE(CwPart, cw_part, cw_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, cwrun::InitComponent))
static void cw_part_init(CwPart*) {}
static void cw_part_class_init(CwPartClass*) {}

CW_SUBTYPE(CwWindow, cw_window, ATK_TYPE_WINDOW, cwrun::InitWindowSignals)
CW_SUBTYPE(CwButton, cw_button, ATK_TYPE_ACTION, cwrun::InitButtonAction)
// A spin is a value and, while the user types into it, the typed text.
using CwSpin = CwAccessible;
using CwSpinClass = CwAccessibleClass;
// CW_SUBTYPE takes one interface besides the component, and a spin has two, so this type is
// written out as well.
G_DEFINE_TYPE_WITH_CODE(CwSpin, cw_spin, cw_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, cwrun::InitComponent)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, cwrun::InitSpinValue)
                                G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, cwrun::InitSpinText))
static void cw_spin_init(CwSpin*) {}
static void cw_spin_class_init(CwSpinClass*) {}
CW_SUBTYPE(CwGrid, cw_grid, ATK_TYPE_TABLE, cwrun::InitGridTable)
CW_SUBTYPE(CwCell, cw_cell, ATK_TYPE_ACTION, cwrun::InitCellAction)

namespace cwrun {
namespace {

// Every object is built here. GObject hands out zeroed memory, so until the fields are filled in
// the object reads as an Application with no window; the caller gets the finished object with one
// reference.
AtkObject* Made(GType type, ObjectKind kind, WindowReference window, const Part& part, int cellIndex, AtkRole role,
                AtkObject* parentObject) {
  auto* object = static_cast<AccessibleObject*>(g_object_new(type, nullptr));
  object->kind = kind;
  object->window = window;
  object->part = part;
  object->cellIndex = cellIndex;
  AtkObject* atk = ATK_OBJECT(object);
  // The role is written straight into the field, so a new object signals no change of role.
  atk->role = role;
  // ATK's own set_parent takes a reference to the parent, so a child keeps its parent alive for as
  // long as it lives itself.
  if (parentObject != nullptr) atk_object_set_parent(atk, parentObject);
  return atk;
}

// Labels and the status bar share the plain part type, which is also what a new role gets until it
// is given a case here.
GType TypeFor(PartRole role) {
  switch (role) {
    case PartRole::Button:
      return cw_button_get_type();
    case PartRole::Spin:
      return cw_spin_get_type();
    case PartRole::Grid:
      return cw_grid_get_type();
    default:
      return cw_part_get_type();
  }
}

}  // namespace

// A cast, not a test: given an object of another type, GLib at most warns and still returns the
// pointer, so callers must pass objects made by this module.
AccessibleObject* AsAccessible(gpointer object) {
  return G_TYPE_CHECK_INSTANCE_CAST(object, cw_accessible_get_type(), AccessibleObject);
}

// The window is looked up by reference at each call, so a closed window gives null instead of a
// stale pointer. Ask again rather than keep the result across calls that may close the window.
Window* LiveWindow(const AccessibleObject& object) {
  return object.window == 0 ? nullptr : FindOpenWindow(object.window);
}

// Number 0 stands for no control, as in the application, window and status bar objects, and gives
// null even while the window is open.
Control* LiveControl(const AccessibleObject& object) {
  Window* window = LiveWindow(object);
  return window == nullptr || object.part.control == 0 ? nullptr : FindControl(*window, object.part.control);
}

AtkObject* NewApplicationObject() {
  return Made(cw_accessible_get_type(), ObjectKind::Application, 0, {}, 0, ATK_ROLE_APPLICATION, nullptr);
}

AtkObject* NewWindowObject(WindowReference window, AtkObject* application) {
  return Made(cw_window_get_type(), ObjectKind::Window, window, {}, 0, ATK_ROLE_DIALOG, application);
}

AtkObject* NewPartObject(WindowReference window, const Part& part, AtkObject* parentObject) {
  return Made(TypeFor(part.role), ObjectKind::Part, window, part, 0, RoleOf(part.role), parentObject);
}

// The part holds the role Grid but the cell's own region number, so code that is given a cell must
// look at its kind, not at its part's role, to tell it from the grid.
AtkObject* NewCellObject(WindowReference window, ControlNumber region, int cellIndex, AtkObject* grid) {
  return Made(cw_cell_get_type(), ObjectKind::Cell, window, {PartRole::Grid, region}, cellIndex,
              ATK_ROLE_TABLE_CELL, grid);
}

// The column goes into cellIndex, where a cell keeps its place among the 42, and NameOf passes it
// on to ColumnWeekday. The region is the grid's first cell, the number that stands for the grid
// itself.
AtkObject* NewColumnHeaderObject(WindowReference window, ControlNumber firstCell, int column, AtkObject* grid) {
  return Made(cw_accessible_get_type(), ObjectKind::ColumnHeader, window, {PartRole::Grid, firstCell}, column,
              ATK_ROLE_COLUMN_HEADER, grid);
}

void NoteButtonPress() { gButtonPress = true; }

// Reading clears the flag, so one press is reported once; a second caller would get false for the
// same press.
bool TakeButtonPress() {
  const bool pressed = gButtonPress;
  gButtonPress = false;
  return pressed;
}

void NoteInputHanded() { gInputHanded = true; }

// Asking also resets the answer, so a caller that wants to know about one request alone must take
// the old value first.
bool TakeInputHanded() {
  const bool handed = gInputHanded;
  gInputHanded = false;
  return handed;
}

}  // namespace cwrun
