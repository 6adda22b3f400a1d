// The event loop of the current window, its resume point and alerted keys.
#include <algorithm>

#include "runtime/windows/driver.h"
#include "runtime/windows/events.h"
#include "runtime/windows/windows.h"

namespace cwrun {
namespace {

bool IsCloseEvent(int32_t code) { return code == kEventCloseWindow || code == kEventCloseDown; }

void QueueCloseRequest(Window& window) { window.loop.pending.push_back({kEventCloseWindow, 0, 0, 0}); }

// Waits on the driver until an event is queued. False when the window can no
// longer be served and the procedure has been sent to its resume point.
bool AwaitEvent(Window& window) {
  EventLoopState& loop = window.loop;
  while (loop.pending.empty()) {
    RefreshBoundControls(window);
    Driver* driver = window.driver;
    if (loop.driverFailed || driver == nullptr || driver->wait == nullptr) {
      QueueCloseRequest(window);
      break;
    }
    switch (driver->wait(driver->self, window)) {
      case WaitResult::Input:
        break;
      case WaitResult::Ended:
        QueueCloseRequest(window);
        break;
      case WaitResult::Failed:
        loop.driverFailed = true;
        if (loop.resumePoint != nullptr) {
          loop.resumePoint->resumed = 1;
          return false;
        }
        // Without a resume point the procedure is asked to close instead.
        QueueCloseRequest(window);
        break;
    }
  }
  return true;
}

const Event& CurrentEvent() {
  static const Event kNone;
  const Window* window = CurrentWindow();
  return window == nullptr ? kNone : window->loop.current;
}

}  // namespace

void StartEventLoop() {
  Window* window = CurrentWindow();
  if (window == nullptr) return;
  EventLoopState& loop = window->loop;
  loop.started = true;
  loop.over = false;
  loop.current = {kEventOpenWindow, 0, 0, 0};
}

int32_t NextEvent(int32_t passCode) {
  Window* window = CurrentWindow();
  if (window == nullptr) return 1;
  EventLoopState& loop = window->loop;
  if (!loop.started || loop.over) return 1;
  if (passCode == -1 || IsCloseEvent(loop.current.code)) {
    loop.over = true;
    return 1;
  }
  if (!AwaitEvent(*window)) {
    loop.over = true;
    loop.current = {};
    return 1;
  }
  loop.current = loop.pending.front();
  loop.pending.pop_front();
  return 0;
}

int32_t EventCode() { return CurrentEvent().code; }
ControlNumber EventControl() { return CurrentEvent().eventControl; }
ControlNumber AcceptedControl() { return CurrentEvent().acceptedControl; }
KeyCode LastKeyCode() { return CurrentEvent().lastKey; }

void PostEvent(int32_t eventCode) {
  if (Window* window = CurrentWindow()) window->loop.pending.push_back({eventCode, 0, 0, 0});
}

ControlNumber FocusTarget() {
  const Window* window = CurrentWindow();
  return window == nullptr ? 0 : FirstFocusable(*window);
}

void AlertKey(KeyCode key) {
  Window* window = CurrentWindow();
  if (window == nullptr) return;
  auto& keys = window->loop.alertedKeys;
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

// The procedure has just opened its window (and may not have activated it yet),
// so the resume point belongs to the window opened last.
int32_t SetResumePoint(ResumePoint& area) {
  area.resumed = 0;
  if (Window* window = NewestWindow()) window->loop.resumePoint = &area;
  return 0;
}

void LeaveProcedure() {
  if (Window* window = CurrentWindow()) window->loop.resumePoint = nullptr;
}

}  // namespace cwrun
