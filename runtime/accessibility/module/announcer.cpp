/*
 * Compares a window with what was last told about it and sends ATK signals for the differences.
 * AnnounceOpened records the starting state and must come first; until then AnnounceChanges and
 * AnnounceClosing do nothing. After that AnnounceChanges moves the reader's focus, then reports
 * typing, selection, names and values, each step storing what it told in the window's Announced
 * record. AnnounceClosing needs the window's object, so it belongs before ForgetWindow.
 */
#include "runtime/accessibility/module/announcer.h"

#include <algorithm>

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

AtkObject* ObjectOfReaderFocus(TrackedWindow& tracked, const Window& window, const ReaderFocus& focus) {
  return focus.grid ? GridObject(tracked, window) : ObjectOfControl(tracked, window, focus.control);
}

double ValueOf(const Window& window, ControlNumber number) {
  const Control* spin = FindControl(window, number);
  return spin != nullptr && spin->kind == ControlKind::Spin ? SpinValue(*spin) : 0;
}

const std::string& TypedInto(const Window& window) {
  // Static because a reference is returned. In the other case the reference points into the
  // window's own control, so it shows later typing and must be copied to be kept.
  static const std::string kNone;
  const Control* focused = FindControl(window, window.focus);
  return focused != nullptr && focused->kind == ControlKind::Spin && focused->typing ? focused->typed : kNone;
}

// The reader follows what the user did: a focus move or typing into the
// focused spin takes it to the focused control, which keeps it while its
// value steps; a day that moved otherwise takes it to the grid, which keeps
// it while the spins follow the day.
ReaderFocus FollowUser(const Announced& told, const Window& window) {
  // Tested first, so that a focus move or typing wins even when the selected day changes with it.
  if (told.focus != window.focus || told.typed != TypedInto(window)) return {window.focus, false};
  const auto lastValue = told.values.find(window.focus);
  const bool focusedSpinStepped = lastValue != told.values.end() && lastValue->second != ValueOf(window, window.focus);
  // Stepping a focused month spin also moves the selected day, and this keeps the reader on the
  // spin. If the reader is on the grid and the day crosses into another month, the same spin
  // changes, but told.reader is not the spin, so the test fails and the grid keeps the reader.
  if (focusedSpinStepped && told.reader == ReaderFocus{window.focus, false}) return told.reader;
  const ControlNumber selected = SelectedCell(window);
  // When no cell is selected any more the reader stays where it was.
  if (selected != told.selectedCell && selected != 0) return {0, true};
  return told.reader;
}

void MoveReaderFocus(TrackedWindow& tracked, const Window& window, const ReaderFocus& to) {
  Announced& told = tracked.announced;
  const ReaderFocus from = told.reader;
  // Stored even when the reader stays put, or the next call would take the same focus move or
  // typing for a new one.
  told.focus = window.focus;
  told.typed = TypedInto(window);
  if (from == to) return;
  told.reader = to;
  // The old object loses the focus before the new one gains it, so two are never reported focused
  // at once.
  NotifyState(ObjectOfReaderFocus(tracked, window, from), ATK_STATE_FOCUSED, false);
  NotifyState(ObjectOfReaderFocus(tracked, window, to), ATK_STATE_FOCUSED, true);
}

// The focused spin's text is what is being typed into it: digits added, or
// the whole of it gone when the typing ends.
void AnnounceTyping(TrackedWindow& tracked, const Window& window, ControlNumber spin, const std::string& before) {
  const std::string& now = TypedInto(window);
  // `before` belongs to the spin that had the focus at the last announcement. If the focus has
  // moved since, the two texts belong to different controls and can't be compared.
  if (spin != window.focus || now == before) return;
  AtkObject* object = ObjectOfControl(tracked, window, spin);
  if (object == nullptr) return;
  // Only text that grew at its end counts as added: "1" to "12" inserts "2" at 1. Otherwise the
  // old text goes whole and the new one comes in at 0: "12" to "3" removes two characters and
  // inserts one, and "12" to "" only removes.
  const bool added = now.size() > before.size() && now.starts_with(before);
  if (!added && !before.empty())
    g_signal_emit_by_name(object, "text-remove", 0, static_cast<gint>(before.size()), before.c_str());
  const size_t from = added ? before.size() : 0;
  if (now.size() > from)
    g_signal_emit_by_name(object, "text-insert", static_cast<gint>(from), static_cast<gint>(now.size() - from),
                          now.c_str() + from);
}

void AnnounceSelection(TrackedWindow& tracked, const Window& window) {
  Announced& told = tracked.announced;
  const ControlNumber selected = SelectedCell(window);
  if (told.selectedCell == selected) return;
  // The old cell is deselected first. Its object is null if no cell was selected before, and then
  // nothing is sent.
  NotifyState(ObjectOfCell(tracked, window, told.selectedCell), ATK_STATE_SELECTED, false);
  if (AtkObject* cell = ObjectOfCell(tracked, window, selected)) {
    NotifyState(cell, ATK_STATE_SELECTED, true);
    AtkObject* grid = atk_object_get_parent(cell);
    // Sent on the grid with the cell as its argument, since a reader focused on the grid learns
    // from the grid which child is current.
    if (grid != nullptr) g_signal_emit_by_name(grid, "active-descendant-changed", cell);
  }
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

}  // namespace

void AnnounceChanges(TrackedWindow& tracked, const Window& window) {
  if (!tracked.announced.opened) return;
  // The focus goes first, so that the reader speaks a change once, as its
  // new focus, and passes over the same change where it no longer looks.
  const ControlNumber focus = tracked.announced.focus;
  // Copied, not referenced, because MoveReaderFocus overwrites the stored text that AnnounceTyping
  // has to compare with.
  const std::string typed = tracked.announced.typed;
  // FollowUser has to see the old selection and values, which the steps below replace.
  MoveReaderFocus(tracked, window, FollowUser(tracked.announced, window));
  AnnounceTyping(tracked, window, focus, typed);
  AnnounceSelection(tracked, window);
  NoteTextsAndValues(tracked, window, true);
}

void AnnounceOpened(TrackedWindow& tracked, const Window& window) {
  Announced& told = tracked.announced;
  if (told.opened) return;
  told.opened = true;
  // Fills the record without sending, so that the first AnnounceChanges reports only what changed
  // after the opening.
  NoteTextsAndValues(tracked, window, false);
  told.selectedCell = SelectedCell(window);
  told.focus = window.focus;
  told.typed = TypedInto(window);
  told.reader = {window.focus, false};
  AtkObject* application = ApplicationObject();
  const gint index = atk_object_get_index_in_parent(tracked.object);
  // The application announces its new child before the window sends signals of its own, and the
  // focused control comes last.
  g_signal_emit_by_name(application, "children-changed::add", index, tracked.object);
  g_signal_emit_by_name(tracked.object, "create");
  g_signal_emit_by_name(tracked.object, "activate");
  NotifyState(tracked.object, ATK_STATE_ACTIVE, true);
  NotifyState(ObjectOfReaderFocus(tracked, window, told.reader), ATK_STATE_FOCUSED, true);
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
