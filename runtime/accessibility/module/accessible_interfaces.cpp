/*
 * Answers ATK's action, value, text, table and component calls for the windows' accessible
 * objects. The Init functions at the end put plain functions into ATK's interface structs, and ATK
 * calls them from there. An accessible object can outlive its window, so functions that need the
 * window or control look it up afresh and keep nothing between calls. Requests that change
 * something are turned into the clicks or typing a person would give, then noted as input handed
 * over. When the window is gone, they are refused, and questions get zeros, empty text, null or
 * -1.
 */
#include "runtime/accessibility/module/accessible_interfaces.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "runtime/accessibility/module/accessible_objects.h"
#include "runtime/accessibility/module/accessible_registry.h"
#include "runtime/render/render.h"
#include "runtime/windows/input.h"

namespace cwrun {
namespace {

struct ActionName {
  const char* name;
  const char* description;
  int clicks;  // 1: a click; 2: a click and a second one, as a double click gives
};

// Serves as the table for any object that is not a cell, as ActionOf and ActionCount test only for
// cells.
constexpr ActionName kButtonActions[] = {{"click", "Press the button", 1}};
constexpr ActionName kCellActions[] = {{"click", "Select the day", 1},
                                       {"activate", "Choose the day, as a double click does", 2}};

// The index comes from outside and may be negative or too large. N follows the table's length: for
// the two cell actions, index 1 gives "activate" and index 2 gives null.
template <size_t N>
const ActionName* ActionAt(const ActionName (&actions)[N], gint index) {
  return index >= 0 && static_cast<size_t>(index) < N ? &actions[index] : nullptr;
}

const ActionName* ActionOf(AtkAction* action, gint index) {
  const AccessibleObject& object = *AsAccessible(action);
  return object.kind == ObjectKind::Cell ? ActionAt(kCellActions, index) : ActionAt(kButtonActions, index);
}

// Has to choose the table by the same test as ActionOf, or the count would not match the actions
// found.
gint ActionCount(AtkAction* action) {
  return AsAccessible(action)->kind == ObjectKind::Cell ? G_N_ELEMENTS(kCellActions) : G_N_ELEMENTS(kButtonActions);
}

// The string is a literal that ATK does not free, so no copy is made.
const gchar* ActionNameOf(AtkAction* action, gint index) {
  const ActionName* found = ActionOf(action, index);
  return found ? found->name : nullptr;
}

const gchar* ActionDescription(AtkAction* action, gint index) {
  const ActionName* found = ActionOf(action, index);
  return found ? found->description : nullptr;
}

// Refused, as the mouse would find nothing there, when the control is not shown or takes no input.
gboolean DoAction(AtkAction* action, gint index) {
  const ActionName* found = ActionOf(action, index);
  const AccessibleObject& object = *AsAccessible(action);
  Window* window = LiveWindow(object);
  const Control* control = LiveControl(object);
  // The tests come before any click, so a refused action leaves the window untouched.
  if (found == nullptr || window == nullptr || control == nullptr || !TakesInput(*control)) return FALSE;
  // A cell that shows no day still has a live control, so it needs a test of its own.
  if (object.kind == ObjectKind::Cell && !ViewCell(*window, control->number).showing) return FALSE;
  // A double click is handed over as a mouse gives it: a click with count 1, then one with count
  // 2.
  InputClickCentre(*window, *control, 1);
  if (found->clicks == 2) InputClickCentre(*window, *control, 2);
  if (object.kind == ObjectKind::Part && object.part.role == PartRole::Button) NoteButtonPress();
  // Reached only when clicks were handed over, so refusals are not noted as input.
  NoteInputHanded();
  return TRUE;
}

void InitActions(AtkActionIface* iface) {
  iface->do_action = DoAction;
  iface->get_n_actions = ActionCount;
  iface->get_name = ActionNameOf;
  iface->get_description = ActionDescription;
}

// Null when the window is gone or the control is not a spin, so callers need only one test.
const Control* SpinOf(AtkValue* value) {
  const Control* control = LiveControl(*AsAccessible(value));
  return control != nullptr && control->kind == ControlKind::Spin ? control : nullptr;
}

struct SpinNumbers {
  double current = 0, low = 0, high = 0, step = 0;
};
// All zeros without a live spin, so the getters below still have numbers to give. The step loses
// its sign, as an increment is a size.
SpinNumbers NumbersOf(AtkValue* value) {
  const Control* spin = SpinOf(value);
  if (spin == nullptr) return {};
  return {SpinValue(*spin), spin->low, spin->high, std::fabs(spin->step)};
}

// g_value_init needs a GValue that is zeroed and holds no type yet, so the caller must hand in
// such a one.
void SetDouble(GValue* value, double number) {
  g_value_init(value, G_TYPE_DOUBLE);
  g_value_set_double(value, number);
}

void GetCurrent(AtkValue* value, GValue* out) { SetDouble(out, NumbersOf(value).current); }
void GetMaximum(AtkValue* value, GValue* out) { SetDouble(out, NumbersOf(value).high); }
void GetMinimum(AtkValue* value, GValue* out) { SetDouble(out, NumbersOf(value).low); }
void GetMinimumIncrement(AtkValue* value, GValue* out) { SetDouble(out, NumbersOf(value).step); }

void GetValueAndText(AtkValue* value, gdouble* current, gchar** text) {
  const SpinNumbers numbers = NumbersOf(value);
  if (current != nullptr) *current = numbers.current;
  // The number says it all; and the bridge drops a text handed out here without freeing it.
  if (text != nullptr) *text = nullptr;
}

// The range is newly allocated and belongs to the caller; the null leaves it without a
// description.
AtkRange* GetRange(AtkValue* value) {
  const SpinNumbers numbers = NumbersOf(value);
  return atk_range_new(numbers.low, numbers.high, nullptr);
}

gdouble GetIncrement(AtkValue* value) { return NumbersOf(value).step; }

// As a person types the number into the spin and accepts it.
bool TypeValue(AtkValue* value, double number) {
  const AccessibleObject& object = *AsAccessible(value);
  Window* window = LiveWindow(object);
  const Control* spin = SpinOf(value);
  // The finite and size tests come before lround, whose result is not defined for NaN or for
  // numbers too large for a long.
  if (window == nullptr || spin == nullptr || !TakesInput(*spin) || !std::isfinite(number) || number < 0 ||
      number > 1e9)
    return false;
  // A spin takes whole numbers here: 1999.6 is typed as "2000".
  InputTypeIntoSpin(*window, spin->number, std::to_string(std::lround(number)));
  NoteInputHanded();
  return true;
}

// This call has no result to give, so a refusal goes unreported; SetCurrentValue reports it.
void SetValue(AtkValue* value, gdouble number) { TypeValue(value, number); }

gboolean SetCurrentValue(AtkValue* value, const GValue* number) {
  // Another number type is refused, not converted: a GValue holding the integer 5 gives FALSE.
  if (!G_VALUE_HOLDS_DOUBLE(number)) return FALSE;
  return TypeValue(value, g_value_get_double(number)) ? TRUE : FALSE;
}

// What is being typed into the spin, else what its value means, as the
// focus and flat review read it.
std::string SpinText(AtkText* text) {
  const AccessibleObject& object = *AsAccessible(text);
  const Window* window = LiveWindow(object);
  const Control* spin = LiveControl(object);
  // Empty text stands for "no spin", which gives the functions below a length of 0 without tests
  // of their own.
  if (window == nullptr || spin == nullptr || spin->kind != ControlKind::Spin) return {};
  return spin->typing ? spin->typed : SpinValueText(*window, *spin);
}

// Offsets count characters, as ATK's do.
gint TextLength(AtkText* text) {
  const std::string all = SpinText(text);
  // Bytes would count too many: "März" is five bytes but four characters.
  return static_cast<gint>(g_utf8_strlen(all.c_str(), static_cast<gssize>(all.size())));
}

// -1 as the end means the end.
gchar* GetText(AtkText* text, gint start, gint end) {
  const std::string all = SpinText(text);
  const gint length = static_cast<gint>(g_utf8_strlen(all.c_str(), static_cast<gssize>(all.size())));
  // The end is settled first, because the start is then held between 0 and it. For "2024", 1 to -1
  // gives "024", and 9 to 2 gives an empty string.
  if (end < 0 || end > length) end = length;
  start = std::clamp(start, 0, end);
  // A new string, which the caller frees with g_free.
  return g_utf8_substring(all.c_str(), start, end);
}

gunichar CharacterAt(AtkText* text, gint offset) {
  const std::string all = SpinText(text);
  // The offset has to be tested first, as g_utf8_offset_to_pointer does not check for the end of
  // the string.
  if (offset < 0 || offset >= static_cast<gint>(g_utf8_strlen(all.c_str(), static_cast<gssize>(all.size()))))
    return 0;
  return g_utf8_get_char(g_utf8_offset_to_pointer(all.c_str(), offset));
}

// The text is one line; words are parted by blanks.
gchar* TextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  const gint length = TextLength(text);
  *start = *end = 0;
  // An offset equal to the length is allowed, as the caret can stand after the last character;
  // asking for a character there gives an empty one.
  if (offset < 0 || offset > length) return g_strdup("");
  switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR:
      *start = std::min(offset, length);
      *end = std::min(offset + 1, length);
      break;
    // Both kinds of word boundary give the word alone, without the blanks beside it.
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END: {
      // Both ends start at the offset and move outwards to a blank or the end of the text. In
      // "March 2024", offset 7 gives 6 to 10, "2024"; offset 5, the blank itself, gives 0 to 5,
      // "March".
      gchar* all = GetText(text, 0, -1);
      *start = *end = offset;
      while (*start > 0 && g_utf8_get_char(g_utf8_offset_to_pointer(all, *start - 1)) != ' ') --*start;
      while (*end < length && g_utf8_get_char(g_utf8_offset_to_pointer(all, *end)) != ' ') ++*end;
      g_free(all);
      break;
    }
    // Any other boundary, such as a line or a sentence, takes in the whole text.
    default:
      *end = length;
      break;
  }
  return GetText(text, *start, *end);
}

// At the end of the typed digits; before the value's text, which is not being edited.
gint CaretOffset(AtkText* text) {
  const Control* spin = LiveControl(*AsAccessible(text));
  // size() counts bytes, which equals the characters as long as only digits are typed.
  return spin != nullptr && spin->kind == ControlKind::Spin && spin->typing ? static_cast<gint>(spin->typed.size()) : 0;
}

// Declared ahead because the text's extents are taken from the component's.
void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords);

// The text fills the spin's box, so each of its characters is placed there.
void CharacterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  gint ignored = 0;
  *x = *y = *width = *height = -1;
  if (offset < 0 || offset >= TextLength(text)) return;
  GetExtents(ATK_COMPONENT(text), x ? x : &ignored, y ? y : &ignored, width ? width : &ignored,
             height ? height : &ignored, coords);
}

void RangeExtents(AtkText* text, gint start, gint end, AtkCoordType coords, AtkTextRectangle* rect) {
  rect->x = rect->y = rect->width = rect->height = -1;
  // An empty or reversed range, or one that starts past the text, keeps the -1 values. An end past
  // the text is accepted, as the box is the same for any range.
  if (start < 0 || start >= end || start >= TextLength(text)) return;
  GetExtents(ATK_COMPONENT(text), &rect->x, &rect->y, &rect->width, &rect->height, coords);
}

// Cells are numbered along the rows. With seven columns, row 2 and column 3 give 2 * 7 + 3 = 17,
// and ColumnAtIndex and RowAtIndex turn 17 back into 3 and 2. The three have to agree.
gint IndexAt(AtkTable*, gint row, gint column) {
  if (row < 0 || row >= kGridRows || column < 0 || column >= kGridColumns) return -1;
  return row * kGridColumns + column;
}

// Adds no reference, so the result is for use within a call; null when the window is no longer
// tracked or the position is outside the grid.
AtkObject* CellAt(AtkTable* table, gint row, gint column) {
  const AccessibleObject& object = *AsAccessible(table);
  TrackedWindow* tracked = FindTracked(object.window);
  const gint index = IndexAt(table, row, column);
  return tracked == nullptr || index < 0 ? nullptr : CellObject(*tracked, object.part, index);
}

// ATK's ref_at hands its caller a reference to release, hence the one added here.
AtkObject* RefAt(AtkTable* table, gint row, gint column) {
  AtkObject* cell = CellAt(table, row, column);
  return cell ? ATK_OBJECT(g_object_ref(cell)) : nullptr;
}


gint ColumnAtIndex(AtkTable*, gint index) {
  return index < 0 || index >= kGridRows * kGridColumns ? -1 : index % kGridColumns;
}
gint RowAtIndex(AtkTable*, gint index) {
  return index < 0 || index >= kGridRows * kGridColumns ? -1 : index / kGridColumns;
}
// The weekdays head the columns, as the row of their short names above the
// days shows them.
AtkObject* ColumnHeader(AtkTable* table, gint column) {
  const AccessibleObject& object = *AsAccessible(table);
  TrackedWindow* tracked = FindTracked(object.window);
  return tracked == nullptr ? nullptr : ColumnHeaderObject(*tracked, object.part, column);
}

// The name belongs to the header object, so the caller must not free it.
const gchar* ColumnDescription(AtkTable* table, gint column) {
  AtkObject* header = ColumnHeader(table, column);
  return header != nullptr ? atk_object_get_name(header) : nullptr;
}

// No cell spans others, so one function answers for both rows and columns: 1 inside the grid, 0
// outside.
gint CellExtent(AtkTable* table, gint row, gint column) { return IndexAt(table, row, column) < 0 ? 0 : 1; }

gint RowCount(AtkTable*) { return kGridRows; }
gint ColumnCount(AtkTable*) { return kGridColumns; }

gboolean IsSelected(AtkTable* table, gint row, gint column) {
  AtkObject* cell = CellAt(table, row, column);
  const Window* window = LiveWindow(*AsAccessible(table));
  if (cell == nullptr || window == nullptr) return FALSE;
  const CellView view = ViewCell(*window, AsAccessible(cell)->part.control);
  // A cell that shows no day is not reported as selected, whatever its view says.
  return view.showing && view.selected;
}

// Where the object is drawn, in the window's pixels.
std::optional<PixelPlace> PlaceInWindow(const AccessibleObject& object) {
  const Window* window = LiveWindow(object);
  if (window == nullptr) return std::nullopt;
  switch (object.kind) {
    case ObjectKind::Window: {
      const PixelSize size = RenderedSize(*window);
      return PixelPlace{0, 0, size.width, size.height};
    }
    case ObjectKind::Part:
      return PartPlace(*window, object.part);
    case ObjectKind::Cell:
      // A cell's place is that of its region control.
      if (const Control* region = LiveControl(object)) return ControlPlace(*window, *region);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// -1 throughout, as ATK asks, when the place is not known: a closed window,
// or screen coordinates of a window the screen does not show.
void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  *x = *y = *width = *height = -1;
  const AccessibleObject& object = *AsAccessible(component);
  const std::optional<PixelPlace> place = PlaceInWindow(object);
  if (!place) return;
  int offsetX = 0, offsetY = 0;
  // A window's parent is the application, whose place is the whole display.
  const bool onScreen = coords == ATK_XY_SCREEN || (coords == ATK_XY_PARENT && object.kind == ObjectKind::Window);
  if (onScreen) {
    // LiveWindow cannot be null here, as PlaceInWindow gave a place only for a live window.
    const std::optional<ScreenPoint> origin = LiveWindow(object)->screenOrigin;
    // The results are written only at the end, so leaving here keeps all four at -1.
    if (!origin) return;
    offsetX = origin->x;
    offsetY = origin->y;
  }
  // A cell's parent is the grid, so the grid's corner is taken off: a cell at (40, 60) in a grid
  // at (10, 30) is at (30, 30). Parts lie directly in the window, so their window coordinates
  // already serve.
  if (coords == ATK_XY_PARENT && object.kind == ObjectKind::Cell) {
    const PixelPlace grid = PartPlace(*LiveWindow(object), {PartRole::Grid, 0});
    offsetX = -grid.x;
    offsetY = -grid.y;
  }
  *x = place->x + offsetX;
  *y = place->y + offsetY;
  *width = place->width;
  *height = place->height;
}

AtkLayer LayerOf(AtkComponent* component) {
  return AsAccessible(component)->kind == ObjectKind::Window ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
}

}  // namespace

void InitComponent(AtkComponentIface* iface) {
  iface->get_extents = GetExtents;
  iface->get_layer = LayerOf;
}

// ATK's window interface has only signals and no functions to fill in, but the type still needs an
// initialiser.
void InitWindowSignals(AtkWindowIface*) {}
void InitButtonAction(AtkActionIface* iface) { InitActions(iface); }
// Cells and buttons share the same functions, which tell the two apart by the object's kind at
// each call.
void InitCellAction(AtkActionIface* iface) { InitActions(iface); }

// Fills both ATK's older GValue calls and the newer ones that replace them, so a caller of either
// kind gets the same numbers from NumbersOf.
void InitSpinValue(AtkValueIface* iface) {
  iface->get_current_value = GetCurrent;
  iface->get_maximum_value = GetMaximum;
  iface->get_minimum_value = GetMinimum;
  iface->get_minimum_increment = GetMinimumIncrement;
  iface->set_current_value = SetCurrentValue;
  iface->get_value_and_text = GetValueAndText;
  iface->get_range = GetRange;
  iface->get_increment = GetIncrement;
  iface->set_value = SetValue;
}

void InitSpinText(AtkTextIface* iface) {
  iface->get_text = GetText;
  iface->get_character_at_offset = CharacterAt;
  iface->get_character_count = TextLength;
  iface->get_caret_offset = CaretOffset;
  iface->get_character_extents = CharacterExtents;
  iface->get_text_at_offset = TextAtOffset;
  iface->get_range_extents = RangeExtents;
}

void InitGridTable(AtkTableIface* iface) {
  iface->ref_at = RefAt;
  iface->get_index_at = IndexAt;
  iface->get_column_at_index = ColumnAtIndex;
  iface->get_row_at_index = RowAtIndex;
  iface->get_n_rows = RowCount;
  iface->get_n_columns = ColumnCount;
  iface->is_selected = IsSelected;
  // Unlike ref_at, this call gives its caller no reference, so ColumnHeader adds none.
  iface->get_column_header = ColumnHeader;
  iface->get_row_extent_at = CellExtent;
  iface->get_column_extent_at = CellExtent;
  iface->get_column_description = ColumnDescription;
}

}  // namespace cwrun
