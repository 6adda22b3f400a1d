#pragma once
// Window and control services the dialogs call. Window 0 is the current
// window, control 0 the window itself. Unknown windows, controls or property
// codes are ignored (GetProperty then gives an empty text).
#include <span>
#include <string>
#include <string_view>

#include "runtime/base/codes.h"
#include "runtime/base/result.h"
#include "runtime/windows/window_model.h"

namespace cwrun {

// Finds the block with the module key among the loaded resources, follows its
// window chain to the window key, builds the window from the stored records and
// binds the variables in order to the controls that carry a descriptor. Gives 0
// (and LastWindowError() says why) when anything does not match.
WindowReference OpenWindow(std::string_view moduleKey, std::string_view windowKey,
                           std::span<const BoundVariable> variables);
void ActivateWindow(WindowReference window);
void CloseWindow(WindowReference window);
const std::string& LastWindowError();

void HideControl(ControlNumber control);
void UnhideControl(ControlNumber control);
void EnableControl(ControlNumber control);
void DisableControl(ControlNumber control);
void SelectControl(ControlNumber control);  // gives it the focus
void SetControlPosition(ControlNumber control, int32_t x, int32_t y, int32_t width, int32_t height);

// Properties are texts; numbers travel as their decimal text.
std::string GetProperty(WindowReference window, ControlNumber control, int32_t property);
void SetProperty(WindowReference window, ControlNumber control, int32_t property, std::string_view value);
void SetProperty(WindowReference window, ControlNumber control, int32_t property, int32_t value);

void RedisplayAll();

// The open window activation names last, or null; kept by OpenWindow,
// ActivateWindow and CloseWindow and read inline, since nearly every service
// asks for it first.
extern Window* gCurrentWindow;
Window* FindOpenWindow(WindowReference window);  // by its reference; null for 0

// For drivers, dumps and tests.
inline Window* CurrentWindow() { return gCurrentWindow; }
inline Window* FindWindow(WindowReference window) {  // 0: the current window
  return window == 0 ? gCurrentWindow : FindOpenWindow(window);
}
Window* NewestWindow();  // the open window opened last, or null

}  // namespace cwrun

namespace cwrun {
// The command's --snapshot: the window is written as PNG when it closes.
void SetSnapshotOnClose(std::string path);  // empty: none
// How the window is written; the renderer installs it when the runtime is loaded.
using SnapshotWriter = Status (*)(const Window& window, const std::string& path);
void SetSnapshotWriter(SnapshotWriter writer);
}  // namespace cwrun
