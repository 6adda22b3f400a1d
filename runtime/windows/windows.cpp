// Opening, activating and closing windows, and the registry of open windows.
#include "runtime/windows/windows.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/base/message_text.h"
#include "runtime/base/window_text.h"
#include "runtime/windows/definition_cache.h"
#include "runtime/windows/dialog_call.h"
#include "runtime/windows/driver.h"
#include "runtime/windows/natural_size.h"
#include "runtime/windows/stored_texts.h"

namespace cwrun {
namespace {

// Owns the open windows. Each sits behind a unique_ptr, so a Window pointer such as gCurrentWindow
// stays valid when the vector grows. A window that was opened but not yet activated is in `open`
// and missing from `activation`.
struct Registry {
  std::vector<std::unique_ptr<Window>> open;    // in opening order
  std::vector<WindowReference> activation;       // the current window last
  // Emptied by a successful open. A failed snapshot during a close is noted here too, although the
  // close itself goes through.
  std::string lastError;
  std::string snapshotOnClose;
  SnapshotWriter writeSnapshot = nullptr;
};

// Built on first use, so a snapshot writer installed from another file's static initialiser
// already finds a constructed registry.
Registry& Windows() {
  static Registry registry;
  return registry;
}

// Asked for on every property and event call; recomputed whenever the open
// windows or their activation change.
void NoteCurrent(Registry& registry) {
  // Cleared first: with no activation left, the pointer must not keep naming a window that has
  // just been destroyed.
  gCurrentWindow = nullptr;
  if (registry.activation.empty()) return;
  for (const auto& window : registry.open)
    if (window->reference == registry.activation.back()) {
      gCurrentWindow = window.get();
      return;
    }
}

// Starts from the base font and overrides only what the definition sets. Each field has its own
// mark for unset: no face, 0 points, kNoColour, weight -1. Over a 9 point base of weight 400, a
// definition giving only weight 700 yields 9 points at 700.
void ResolveFont(Font& font, const Font& base, const std::optional<FontDefinition>& definition) {
  font = base;
  if (!definition) return;
  if (definition->face) font.face = *definition->face;
  if (definition->points != 0) font.points = definition->points;
  if (definition->colour != kNoColour) font.colour = definition->colour;
  if (definition->weight != -1) font.weight = definition->weight;
}

// The kinds whose resolved font colour becomes the control's text colour; BuildControl gives the
// others kNoColour.
bool ShowsText(ControlKind kind) {
  return kind == ControlKind::BoundText || kind == ControlKind::Text || kind == ControlKind::Button ||
         kind == ControlKind::Group || kind == ControlKind::Spin;
}

// Built in place: a control is large, and moving one copies most of it.
void BuildControl(Control& control, const ControlDefinition& definition, const Font& windowFont) {
  control.kind = definition.kind;
  control.number = definition.number;
  control.flags = definition.flags;
  control.x = definition.x;
  control.y = definition.y;
  control.width = definition.width;
  control.height = definition.height;
  // Only the hidden flag is turned into state here; `enabled` keeps its default of true.
  control.visible = (definition.flags & kFlagHidden) == 0;
  control.text = definition.text;
  control.picture = definition.picture;
  // The window font must be resolved by now, since whatever the control leaves unset is copied
  // from it.
  ResolveFont(control.font, windowFont, definition.font);
  control.textColour = ShowsText(definition.kind) ? control.font.colour : kNoColour;
  control.frameColour = definition.frameColour;
  control.fillColour = definition.fillColour;
  control.keyCode = definition.keyCode;
  control.isDefault = definition.isDefault;
  control.low = definition.low;
  control.high = definition.high;
  control.step = definition.step;
}

std::string Describe(VariableType type, uint16_t size) {
  if (type == VariableType::Number) return size == 4 ? "a number" : "a number of " + std::to_string(size) + " bytes";
  if (WindowTextsAreUtf8())
    return "a text of " + std::to_string(size) + " characters (" + std::to_string(size) + " to " +
           std::to_string(4 * size) + " bytes)";
  return "a text of " + std::to_string(size) + " characters";
}

// A UTF-8 character takes up to four bytes, so while window texts are UTF-8 a
// text descriptor counts characters and takes a text of one to four bytes each.
bool FitsDescriptor(const BoundVariable& variable, const VariableDescriptor& descriptor) {
  // With UTF-8 texts, a descriptor of 20 accepts storage of 20 to 80 bytes; otherwise, and for
  // numbers, the size must match exactly.
  if (variable.type == VariableType::Text && WindowTextsAreUtf8())
    return variable.size >= descriptor.size && variable.size <= 4 * descriptor.size;
  return variable.size == descriptor.size;
}

// Pairs variables with controls by position, counting only controls that carry a descriptor. It
// relies on window.controls having the same order and length as definition.controls, because one
// index serves both.
Status BindVariables(Window& window, const WindowDefinition& definition,
                     std::span<const BoundVariable> variables) {
  size_t descriptors = 0;
  for (const ControlDefinition& control : definition.controls)
    if (control.variable) ++descriptors;
  // Checked before the loop, so that taking the next variable there cannot run past the end of the
  // span.
  if (variables.size() != descriptors)
    return Failure("window " + definition.key + " binds " + std::to_string(descriptors) + " variables but " +
                   std::to_string(variables.size()) + " were given");
  size_t next = 0;
  for (size_t i = 0; i < definition.controls.size(); ++i) {
    const auto& descriptor = definition.controls[i].variable;
    if (!descriptor) continue;
    const BoundVariable& variable = variables[next++];
    // `next` has already moved on when this is called, so the first variable is reported as 1.
    const auto which = [&] { return "variable " + std::to_string(next); };
    if (variable.address == nullptr) return Failure(which() + " has no storage");
    if (variable.type != descriptor->type || !FitsDescriptor(variable, *descriptor))
      return Failure(which() + " is " + Describe(variable.type, variable.size) + " but control " +
                     std::to_string(definition.controls[i].number) + " expects " +
                     Describe(descriptor->type, descriptor->size));
    window.controls[i].binding = variable;
  }
  return Success();
}

Result<std::unique_ptr<Window>> BuildWindow(const WindowDefinition& definition,
                                            std::span<const BoundVariable> variables) {
  auto window = std::make_unique<Window>();
  window->key = definition.key;
  window->title = definition.title;
  window->statusZones = definition.statusZones;
  window->x = definition.x;
  window->y = definition.y;
  window->width = definition.width;
  window->height = definition.height;
  // Resolved before any control is built, because the control fonts start from it.
  ResolveFont(window->font, Font{}, definition.font);
  window->iconFile = definition.iconFile;
  window->attributes[0] = definition.attributes[0];
  window->attributes[1] = definition.attributes[1];
  window->controls.reserve(definition.controls.size());
  for (const ControlDefinition& control : definition.controls)
    BuildControl(window->controls.emplace_back(), control, window->font);
  // Before the natural sizes, which follow the words shown.
  TranslateStoredTexts(*window);
  // Done once all controls are in place: FindControl uses the index only while the number of
  // controls equals the number indexed.
  IndexControls(*window);
  for (Control& control : window->controls) {
    // A control with one dimension given is still measured, but only the missing one is filled in.
    if (control.width != kNotGiven && control.height != kNotGiven) continue;
    const TextExtent natural = NaturalSize(*window, control);
    if (control.width == kNotGiven) control.width = natural.width;
    if (control.height == kNotGiven) control.height = natural.height;
  }
  // On failure the half-built window is destroyed with its unique_ptr; it has not entered the
  // registry yet.
  if (Status bound = BindVariables(*window, definition, variables); !bound) return Error{bound.Reason()};
  RefreshBoundControls(*window);
  window->focus = FirstFocusable(*window);
  window->driver = CurrentDriver();
  return window;
}

// Gives the lowest number not in use, so with 1 and 3 open the result is 2, and a closed window's
// reference can be given out again. Counting starts at 1 because 0 stands for the current window.
WindowReference FreeReference(const Registry& registry) {
  for (WindowReference candidate = 1;; ++candidate) {
    const bool used = std::any_of(registry.open.begin(), registry.open.end(),
                                  [&](const auto& window) { return window->reference == candidate; });
    if (!used) return candidate;
  }
}

}  // namespace

WindowReference OpenWindow(std::string_view moduleKey, std::string_view windowKey,
                           std::span<const BoundVariable> variables) {
  Registry& registry = Windows();
  auto definition = FindDefinition(moduleKey, windowKey);
  if (!definition) {
    registry.lastError = definition.Reason();
    SetCallError("cannot open the window: " + registry.lastError);
    return 0;
  }
  auto window = BuildWindow(*definition.Value(), variables);
  if (!window) {
    registry.lastError = window.Reason();
    SetCallError("cannot open the window: " + registry.lastError);
    return 0;
  }
  // Chosen only after the build has succeeded, so a failed open uses up no reference.
  window.Value()->reference = FreeReference(registry);
  registry.lastError.clear();
  registry.open.push_back(std::move(window).Value());
  // Opening does not activate: the new window is not in `activation`, so the current window stays
  // the one it was until ActivateWindow is called.
  NoteCurrent(registry);
  return registry.open.back()->reference;
}

void ActivateWindow(WindowReference reference) {
  Window* window = FindWindow(reference);
  if (window == nullptr) return;
  auto& activation = Windows().activation;
  // Removing the reference before appending it keeps each window in the list once: activating 1 in
  // the order 1, 2, 3 gives 2, 3, 1. The window's own reference is used because the argument may
  // be 0.
  std::erase(activation, window->reference);
  activation.push_back(window->reference);
  NoteCurrent(Windows());
  ++window->revision;
  // Reached on every activation, even of the window that is already current, and after
  // gCurrentWindow has been updated.
  if (window->driver != nullptr && window->driver->attach != nullptr)
    window->driver->attach(window->driver->self, *window);
}

void CloseWindow(WindowReference reference) {
  Registry& registry = Windows();
  Window* window = FindWindow(reference);
  if (window == nullptr) return;
  // Written while the window is still registered and attached to its driver. A failure is only
  // recorded and does not stop the close.
  if (!registry.snapshotOnClose.empty() && registry.writeSnapshot != nullptr) {
    if (Status written = registry.writeSnapshot(*window, registry.snapshotOnClose); !written)
      registry.lastError = "snapshot " + QuoteForMessage(registry.snapshotOnClose, '\'') + ": " + written.Reason();
  }
  if (window->driver != nullptr && window->driver->detach != nullptr)
    window->driver->detach(window->driver->self, *window);
  // Copied out because erasing from `open` destroys the window, and the argument may be 0.
  const WindowReference closing = window->reference;
  std::erase(registry.activation, closing);
  std::erase_if(registry.open, [&](const auto& open) { return open->reference == closing; });
  // Makes the window activated before this one current again: closing 2 with the order 1, 2 leaves
  // 1. Until this runs, gCurrentWindow may still point at the destroyed window.
  NoteCurrent(registry);
}

const std::string& LastWindowError() { return Windows().lastError; }

void SetSnapshotOnClose(std::string path) { Windows().snapshotOnClose = std::move(path); }
void SetSnapshotWriter(SnapshotWriter writer) { Windows().writeSnapshot = writer; }

Window* gCurrentWindow = nullptr;

Window* FindOpenWindow(WindowReference reference) {
  if (reference == 0) return nullptr;
  for (const auto& window : Windows().open)
    if (window->reference == reference) return window.get();
  return nullptr;
}

// Goes by opening order, so it also finds a window that was never activated.
Window* NewestWindow() {
  const auto& open = Windows().open;
  return open.empty() ? nullptr : open.back().get();
}

void RedisplayAll() {
  Window* window = CurrentWindow();
  if (window == nullptr) return;
  RefreshBoundControls(*window);
  // Moves the revision even when no bound value changed, so that drivers redraw in any case.
  ++window->revision;
}

}  // namespace cwrun
