#pragma once
// The event loop. StartEventLoop delivers the first event, 0x203. Each pass
// ends with NextEvent(code): 0 ordinary, 1 after a handled key press, -1 to
// leave. NextEvent gives 0 when it has delivered the next event and nonzero
// once the loop is over: always after -1, and after a close event (0x201,
// 0x202) has been handled.
#include <cstdint>

#include "runtime/base/codes.h"

namespace cwrun {

void StartEventLoop();
int32_t NextEvent(int32_t passCode);
int32_t EventCode();
ControlNumber EventControl();
ControlNumber AcceptedControl();  // 0 when the event accepted no control
KeyCode LastKeyCode();
void PostEvent(int32_t eventCode);
ControlNumber FocusTarget();  // the first control that can take the focus
void AlertKey(KeyCode key);

// A procedure's resume point. The runtime resumes it when the window can no
// longer be served (its driver failed): NextEvent then ends the loop and
// Resumed() turns nonzero, sending the procedure to its leaving steps.
struct ResumePoint {
  int32_t resumed = 0;
  int32_t Resumed() const { return resumed; }
};
int32_t SetResumePoint(ResumePoint& area);
void LeaveProcedure();

}  // namespace cwrun
