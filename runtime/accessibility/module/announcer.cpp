#include "runtime/accessibility/module/announcer.h"

#include <algorithm>

namespace cwrun {
namespace {

void NotifyState(AtkObject* object, AtkStateType state, bool on) {
  if (object != nullptr) atk_object_notify_state_change(object, state, on ? TRUE : FALSE);
}

AtkObject* ObjectOfControl(TrackedWindow& tracked, const Window& window, ControlNumber control) {
  for (const Part& part : AccessibleParts(window))
    if (part.control == control && part.role != PartRole::Grid) return PartObject(tracked, part);
  return nullptr;
}

AtkObject* ObjectOfCell(TrackedWindow& tracked, const Window& window, ControlNumber region) {
  const std::vector<ControlNumber> cells = GridCells(window);
  const auto found = std::find(cells.begin(), cells.end(), region);
  if (found == cells.end()) return nullptr;
  return CellObject(tracked, {PartRole::Grid, cells.front()}, static_cast<int>(found - cells.begin()));
}

void AnnounceFocus(TrackedWindow& tracked, const Window& window) {
  Announced& told = tracked.announced;
  if (told.focus == window.focus) return;
  NotifyState(ObjectOfControl(tracked, window, told.focus), ATK_STATE_FOCUSED, false);
  NotifyState(ObjectOfControl(tracked, window, window.focus), ATK_STATE_FOCUSED, true);
  told.focus = window.focus;
}

void AnnounceSelection(TrackedWindow& tracked, const Window& window) {
  Announced& told = tracked.announced;
  const ControlNumber selected = SelectedCell(window);
  if (told.selectedCell == selected) return;
  NotifyState(ObjectOfCell(tracked, window, told.selectedCell), ATK_STATE_SELECTED, false);
  if (AtkObject* cell = ObjectOfCell(tracked, window, selected)) {
    NotifyState(cell, ATK_STATE_SELECTED, true);
    AtkObject* grid = atk_object_get_parent(cell);
    if (grid != nullptr) g_signal_emit_by_name(grid, "active-descendant-changed", cell);
  }
  told.selectedCell = selected;
}

void AnnounceTextsAndValues(TrackedWindow& tracked, const Window& window) {
  Announced& told = tracked.announced;
  for (const Part& part : AccessibleParts(window)) {
    if (part.role == PartRole::Label || part.role == PartRole::StatusBar || part.role == PartRole::Grid) {
      std::string name = PartName(window, part);
      std::string& last = told.names[{part.role, part.control}];
      if (name == last) continue;
      last = std::move(name);
      g_object_notify(G_OBJECT(PartObject(tracked, part)), "accessible-name");
    } else if (part.role == PartRole::Spin) {
      const Control* spin = FindControl(window, part.control);
      if (spin == nullptr) continue;
      const double value = SpinValue(*spin);
      const auto last = told.values.find(part.control);
      if (last != told.values.end() && last->second == value) continue;
      told.values[part.control] = value;
      g_object_notify(G_OBJECT(PartObject(tracked, part)), "accessible-value");
    }
  }
  if (std::string name = WindowName(window); name != told.windowName) {
    told.windowName = std::move(name);
    g_object_notify(G_OBJECT(tracked.object), "accessible-name");
  }
}

}  // namespace

void AnnounceChanges(TrackedWindow& tracked, const Window& window) {
  AnnounceTextsAndValues(tracked, window);
  AnnounceSelection(tracked, window);
  AnnounceFocus(tracked, window);
}

void AnnounceOpened(TrackedWindow& tracked) {
  AtkObject* application = ApplicationObject();
  const gint index = atk_object_get_index_in_parent(tracked.object);
  g_signal_emit_by_name(application, "children-changed::add", index, tracked.object);
  g_signal_emit_by_name(tracked.object, "create");
  g_signal_emit_by_name(tracked.object, "activate");
  NotifyState(tracked.object, ATK_STATE_ACTIVE, true);
}

void AnnounceClosing(TrackedWindow& tracked) {
  const gint index = atk_object_get_index_in_parent(tracked.object);
  g_signal_emit_by_name(tracked.object, "deactivate");
  g_signal_emit_by_name(tracked.object, "destroy");
  g_signal_emit_by_name(ApplicationObject(), "children-changed::remove", index, tracked.object);
}

}  // namespace cwrun
