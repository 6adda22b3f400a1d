/*
 * Keeps the list of tracked windows and the accessible objects made for their parts, grid cells
 * and column headers. An object is created on first request and found in the list afterwards, so
 * repeated requests return the same pointer. Parts hang from their window's object, cells and
 * headers from the grid's part, windows from the one application object. Forgetting a window
 * detaches its objects before the list gives up its references.
 */
#include "runtime/accessibility/module/accessible_registry.h"

#include <algorithm>

namespace cwrun {

CellTold TellOfCell(const Window& window, ControlNumber region) {
  const CellView cell = ViewCell(window, region);
  return {CellName(cell), CellDescription(cell), cell.showing};
}

AtkObject* ApplicationObject() {
  static AtkObject* application = NewApplicationObject();
  return application;
}

std::vector<TrackedWindow>& TrackedWindows() {
  // Allocated once and not deleted, so no destructor runs over it at exit. Adding or erasing a
  // window can move the entries, so a TrackedWindow pointer or reference must not be kept across
  // TrackWindow or ForgetWindow.
  static auto* windows = new std::vector<TrackedWindow>;
  return *windows;
}

TrackedWindow* FindTracked(WindowReference window) {
  for (TrackedWindow& tracked : TrackedWindows())
    if (window != 0 && tracked.reference == window) return &tracked;
  return nullptr;
}

ControlNumber ReaderFocusIn(const Window& window) {
  const TrackedWindow* tracked = FindTracked(window.reference);
  if (tracked == nullptr || !tracked->announced.opened) return window.focus;
  return tracked->announced.focus;
}

TrackedWindow& TrackWindow(const Window& window) {
  if (TrackedWindow* tracked = FindTracked(window.reference)) return *tracked;
  TrackedWindow tracked;
  tracked.reference = window.reference;
  tracked.object = NewWindowObject(window.reference, ApplicationObject());
  TrackedWindows().push_back(std::move(tracked));
  return TrackedWindows().back();
}

void ForgetWindow(WindowReference window) {
  auto& windows = TrackedWindows();
  const auto found = std::find_if(windows.begin(), windows.end(),
                                  [&](const TrackedWindow& tracked) { return tracked.reference == window; });
  if (found == windows.end()) return;
  // Taken out of the list before the objects are released, so a lookup made during the release no
  // longer finds the window.
  TrackedWindow tracked = std::move(*found);
  windows.erase(found);
  // Objects a screen reader still holds answer as defunct from now on.
  const auto release = [](AtkObject* object) {
    AsAccessible(object)->window = 0;
    g_object_unref(object);
  };
  for (auto& [key, object] : tracked.parts) release(object);
  for (AtkObject* cell : tracked.cells) release(cell);
  for (AtkObject* header : tracked.headers) release(header);
  release(tracked.object);
}

AtkObject* PartObject(TrackedWindow& tracked, const Part& part) {
  const auto key = std::make_pair(part.role, part.control);
  if (auto found = tracked.parts.find(key); found != tracked.parts.end()) return found->second;
  AtkObject* object = NewPartObject(tracked.reference, part, tracked.object);
  tracked.parts.emplace(key, object);
  return object;
}

AtkObject* CellObject(TrackedWindow& tracked, const Part& grid, int cellIndex) {
  if (cellIndex < 0 || cellIndex >= kGridRows * kGridColumns) return nullptr;
  // Cells are made all together, each with its told entry at the same index, which is how
  // NoteCells pairs them. When the regions don't fill the grid nothing is stored, so a later call
  // tries again.
  if (tracked.cells.empty()) {
    const Window* window = LiveWindow(*AsAccessible(tracked.object));
    if (window == nullptr) return nullptr;
    const std::vector<ControlNumber> regions = GridCells(*window);
    if (regions.empty()) return nullptr;
    AtkObject* gridObject = PartObject(tracked, grid);
    for (size_t at = 0; at < regions.size(); ++at) {
      tracked.cells.push_back(NewCellObject(tracked.reference, regions[at], static_cast<int>(at), gridObject));
      tracked.announced.cells.push_back(TellOfCell(*window, regions[at]));
    }
  }
  // The index runs row by row: 9 is row 1, column 2, counted from 0.
  return tracked.cells[static_cast<size_t>(cellIndex)];
}

AtkObject* ColumnHeaderObject(TrackedWindow& tracked, const Part& grid, int column) {
  if (column < 0 || column >= kGridColumns) return nullptr;
  if (tracked.headers.empty()) {
    AtkObject* gridObject = PartObject(tracked, grid);
    for (int at = 0; at < kGridColumns; ++at)
      tracked.headers.push_back(NewColumnHeaderObject(tracked.reference, grid.control, at, gridObject));
  }
  return tracked.headers[static_cast<size_t>(column)];
}

}  // namespace cwrun
