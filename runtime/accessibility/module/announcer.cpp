#include "runtime/accessibility/module/announcer.h"

#include <algorithm>
#include <utility>

namespace cwrun {
namespace {

// Accepts null so that lookups can be passed straight in: a control or cell without an object is
// passed over silently.
void NotifyState(AtkObject* object, AtkStateType state, bool on) {
  if (object != nullptr) atk_object_notify_state_change(object, state, on ? TRUE : FALSE);
}

AtkObject* ObjectOfControl(TrackedWindow& tracked, const Window& window, ControlNumber control) {
  // The grid part bears its first cell's region number, so without the role test a focus on that
  // region would be taken for the grid.
  for (const Part& part : AccessibleParts(window))
    if (part.control == control && part.role != PartRole::Grid) return PartObject(tracked, part);
  return nullptr;
}

AtkObject* GridObject(TrackedWindow& tracked, const Window& window) {
  const std::vector<ControlNumber> cells = GridCells(window);
  return cells.empty() ? nullptr : PartObject(tracked, {PartRole::Grid, cells.front()});
}

// Turns a region into its index by its position in GridCells. A region that is not among the
// cells, as when nothing was selected, gives null.
AtkObject* ObjectOfCell(TrackedWindow& tracked, const Window& window, ControlNumber region) {
  const std::vector<ControlNumber> cells = GridCells(window);
  const auto found = std::find(cells.begin(), cells.end(), region);
  if (found == cells.end()) return nullptr;
  return CellObject(tracked, {PartRole::Grid, cells.front()}, static_cast<int>(found - cells.begin()));
}

bool IsGridCell(const Window& window, ControlNumber control) {
  const std::vector<ControlNumber> cells = GridCells(window);
  return control != 0 && std::find(cells.begin(), cells.end(), control) != cells.end();
}

// The object that holds the focus: a control's, or the grid's for a cell.
AtkObject* FocusObject(TrackedWindow& tracked, const Window& window, ControlNumber control) {
  return IsGridCell(window, control) ? GridObject(tracked, window) : ObjectOfControl(tracked, window, control);
}

double ValueOf(const Window& window, ControlNumber number) {
  const Control* spin = FindControl(window, number);
  return spin != nullptr && spin->kind == ControlKind::Spin ? SpinValue(*spin) : 0;
}

ControlKind KindOf(const Window& window, ControlNumber number) {
  const Control* control = FindControl(window, number);
  return control != nullptr ? control->kind : ControlKind::Text;
}

const std::string& TypedInto(const Window& window) {
  // Static because a reference is returned. In the other case the reference points into the
  // window's own control, so it shows later typing and must be copied to be kept.
  static const std::string kNone;
  const Control* focused = FindControl(window, window.focus);
  return focused != nullptr && focused->kind == ControlKind::Spin && focused->typing ? focused->typed : kNone;
}

// The chosen day as it is told, with what its cell says of it ("today").
std::string ChosenDay(const Window& window) {
  const CellView chosen = ViewCell(window, SelectedCell(window));
  if (!chosen.showing) return {};
  const std::string about = CellDescription(chosen);
  return about.empty() ? SpokenDate(chosen.date) : SpokenDate(chosen.date) + ", " + about;
}

// The reader's focus is the keyboard's: it moves only where the keyboard's does.
void MoveFocus(TrackedWindow& tracked, const Window& window) {
  Announced& told = tracked.announced;
  const ControlNumber from = told.focus;
  told.typed = TypedInto(window);
  if (from == window.focus) return;
  told.focus = window.focus;
  AtkObject* before = FocusObject(tracked, window, from);
  AtkObject* after = FocusObject(tracked, window, window.focus);
  NotifyState(ObjectOfCell(tracked, window, from), ATK_STATE_FOCUSED, false);
  if (before != after) {
    NotifyState(before, ATK_STATE_FOCUSED, false);
    NotifyState(after, ATK_STATE_FOCUSED, true);
  }
  if (AtkObject* cell = ObjectOfCell(tracked, window, window.focus)) {
    NotifyState(cell, ATK_STATE_FOCUSED, true);
    g_signal_emit_by_name(after, "active-descendant-changed", cell);
  }
}

// A message about the focused object: its description holds the text for
// the moment of the event and is empty again after it, so that nothing but
// what the keyboard has reached is ever called the focus.
void AnnounceAt(AtkObject* focused, const std::string& text) {
  if (focused == nullptr || text.empty()) return;
  g_object_set_data_full(G_OBJECT(focused), kAnnouncementKey, g_strdup(text.c_str()), g_free);
  g_object_notify(G_OBJECT(focused), "accessible-description");
  g_object_set_data(G_OBJECT(focused), kAnnouncementKey, nullptr);
  g_object_notify(G_OBJECT(focused), "accessible-description");
}

// The chosen day is heard where the focus is when it changes, and after a
// push button's press that keeps it. A spin that gained the focus or
// stepped says it itself, as its value; a focused cell, as its name.
void AnnounceDay(TrackedWindow& tracked, const Window& window, ControlNumber focusBefore, bool buttonPressed) {
  Announced& told = tracked.announced;
  const std::string day = ChosenDay(window);
  const bool changed = day != told.day;
  told.day = day;
  const ControlKind focused = KindOf(window, window.focus);
  const bool pressed = buttonPressed && focused == ControlKind::Button;
  if (!changed && !pressed) return;
  if (focused == ControlKind::Spin) {
    const auto last = told.values.find(window.focus);
    const bool stepped = last != told.values.end() && last->second != ValueOf(window, window.focus);
    if (focusBefore != window.focus || stepped) return;
  }
  if (!IsGridCell(window, window.focus)) {
    AnnounceAt(FocusObject(tracked, window, window.focus), day);
  } else if (focusBefore == window.focus) {
    AnnounceAt(ObjectOfCell(tracked, window, window.focus), day);  // a reader's focus is the grid's active cell
  }
}

// The focused spin's text is what is being typed into it: digits added, or
// the whole of it gone when the typing ends.
void AnnounceTyping(TrackedWindow& tracked, const Window& window, ControlNumber spin, const std::string& before) {
  const std::string& now = TypedInto(window);
  if (spin != window.focus || now == before) return;
  AtkObject* object = ObjectOfControl(tracked, window, spin);
  if (object == nullptr) return;
  const bool added = now.size() > before.size() && now.starts_with(before);
  if (!added && !before.empty())
    g_signal_emit_by_name(object, "text-remove", 0, static_cast<gint>(before.size()), before.c_str());
  // Until the first digit the spin's text was what its value means.
  if (before.empty())
    if (const Control* control = FindControl(window, spin)) {
      const std::string value = SpinValueText(window, *control);
      g_signal_emit_by_name(object, "text-remove", 0,
                            static_cast<gint>(g_utf8_strlen(value.c_str(), static_cast<gssize>(value.size()))),
                            value.c_str());
    }
  const size_t from = added ? before.size() : 0;
  if (now.size() > from)
    g_signal_emit_by_name(object, "text-insert", static_cast<gint>(from), static_cast<gint>(now.size() - from),
                          now.c_str() + from);
}

void AnnounceSelection(TrackedWindow& tracked, const Window& window) {
  Announced& told = tracked.announced;
  const ControlNumber selected = SelectedCell(window);
  if (told.selectedCell == selected) return;
  NotifyState(ObjectOfCell(tracked, window, told.selectedCell), ATK_STATE_SELECTED, false);
  NotifyState(ObjectOfCell(tracked, window, selected), ATK_STATE_SELECTED, true);
  told.selectedCell = selected;
}

// Walks the texts and values; `notify` says whether what changed goes out.
void NoteTextsAndValues(TrackedWindow& tracked, const Window& window, bool notify) {
  Announced& told = tracked.announced;
  for (const Part& part : AccessibleParts(window)) {
    if (part.role == PartRole::Label || part.role == PartRole::StatusBar || part.role == PartRole::Grid) {
      std::string name = PartName(window, part);
      // A part seen for the first time starts with an empty name here, so an empty name is no
      // change but a first real one is.
      std::string& last = told.names[{part.role, part.control}];
      if (name == last) continue;
      last = std::move(name);
      if (notify) g_object_notify(G_OBJECT(PartObject(tracked, part)), "accessible-name");
    } else if (part.role == PartRole::Spin) {
      const double value = ValueOf(window, part.control);
      const auto last = told.values.find(part.control);
      // A missing entry is not the same as 0: a spin seen for the first time is reported even if
      // its value is 0.
      if (last != told.values.end() && last->second == value) continue;
      told.values[part.control] = value;
      if (notify) g_object_notify(G_OBJECT(PartObject(tracked, part)), "accessible-value");
    }
  }
  if (std::string name = WindowName(window); name != told.windowName) {
    told.windowName = std::move(name);
    if (notify) g_object_notify(G_OBJECT(tracked.object), "accessible-name");
  }
}

// A reader keeps what it read of a cell, so each change of one goes out:
// a new month renames every cell and shows or hides some.
void NoteCells(TrackedWindow& tracked, const Window& window) {
  std::vector<CellTold>& told = tracked.announced.cells;
  for (size_t at = 0; at < tracked.cells.size() && at < told.size(); ++at) {
    AtkObject* object = tracked.cells[at];
    const CellTold now = TellOfCell(window, AsAccessible(object)->part.control);
    if (now == told[at]) continue;
    const CellTold was = std::exchange(told[at], now);
    if (now.name != was.name) g_object_notify(G_OBJECT(object), "accessible-name");
    if (now.description != was.description) g_object_notify(G_OBJECT(object), "accessible-description");
    if (now.showing != was.showing)
      for (AtkStateType state : {ATK_STATE_VISIBLE, ATK_STATE_SHOWING, ATK_STATE_ENABLED, ATK_STATE_SENSITIVE})
        NotifyState(object, state, now.showing);
  }
}

}  // namespace

void AnnounceChanges(TrackedWindow& tracked, const Window& window) {
  if (!tracked.announced.opened) return;
  // The focus goes first, so that the reader speaks a change once, as its
  // new focus; then the day, before the values, whose steps it compares;
  // the cells' selection last, as a reader passes over it but takes its time.
  const bool buttonPressed = TakeButtonPress();
  const ControlNumber focus = tracked.announced.focus;
  const std::string typed = tracked.announced.typed;
  MoveFocus(tracked, window);
  AnnounceTyping(tracked, window, focus, typed);
  AnnounceDay(tracked, window, focus, buttonPressed);
  NoteTextsAndValues(tracked, window, true);
  AnnounceSelection(tracked, window);
  NoteCells(tracked, window);
}

void AnnounceOpened(TrackedWindow& tracked, const Window& window) {
  Announced& told = tracked.announced;
  if (told.opened) return;
  told.opened = true;
  NoteTextsAndValues(tracked, window, false);
  told.selectedCell = SelectedCell(window);
  told.day = ChosenDay(window);
  told.focus = window.focus;
  told.typed = TypedInto(window);
  TakeButtonPress();
  AtkObject* application = ApplicationObject();
  const gint index = atk_object_get_index_in_parent(tracked.object);
  g_signal_emit_by_name(application, "children-changed::add", index, tracked.object);
  g_signal_emit_by_name(tracked.object, "create");
  g_signal_emit_by_name(tracked.object, "activate");
  NotifyState(tracked.object, ATK_STATE_ACTIVE, true);
  NotifyState(FocusObject(tracked, window, told.focus), ATK_STATE_FOCUSED, true);
}

// A window whose opening never went out leaves without a signal, so the bus hears of no removal
// without an addition.
void AnnounceClosing(TrackedWindow& tracked) {
  if (!tracked.announced.opened) return;
  const gint index = atk_object_get_index_in_parent(tracked.object);
  g_signal_emit_by_name(tracked.object, "deactivate");
  g_signal_emit_by_name(tracked.object, "destroy");
  g_signal_emit_by_name(ApplicationObject(), "children-changed::remove", index, tracked.object);
}

}  // namespace cwrun
