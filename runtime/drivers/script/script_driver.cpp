// Plays a script into the window that waits: one step that gives input per
// wait; dumps and snapshots are done on the way to it.
#include <ostream>

#include "runtime/base/message_text.h"
#include "runtime/windows/cancel.h"
#include "runtime/windows/dialog_call.h"
#include "runtime/windows/dump.h"
#include "runtime/windows/input.h"
#include "runtime/render/render.h"
#include "runtime/drivers/script/script.h"

namespace cwrun {

ScriptDriver::ScriptDriver(Script script, std::ostream& out) : script_(std::move(script)), out_(out) {
  driver_.self = this;
  driver_.wait = &ScriptDriver::Wait;
}

// A step that names a missing control fails the driver rather than ending the
// script: the procedure is sent to its leaving steps and LastError() says which.
WaitResult ScriptDriver::Wait(void* self, Window& window) {
  auto& driver = *static_cast<ScriptDriver*>(self);
  if (driver.failed_) return WaitResult::Failed;
  while (driver.next_ < driver.script_.steps.size()) {
    // Between steps, as a person's input would be interrupted.
    if (CancelRequested()) {
      InputCloseDown(window);
      return WaitResult::Input;
    }
    const ScriptStep& step = driver.script_.steps[driver.next_++];
    // Built only for an error: most steps never need it.
    const auto where = [&] { return "line " + std::to_string(step.line) + ": "; };
    const auto missing = [&](std::string_view what) {
      driver.error_ = where() + "no " + std::string(what) + " " + std::to_string(step.control);
      driver.failed_ = true;
      SetCallError("script " + driver.error_);
      return WaitResult::Failed;
    };
    switch (step.kind) {
      case StepKind::Dump:
        driver.out_ << DumpWindow(window) << '\n';
        driver.out_.flush();
        continue;
      case StepKind::Snapshot:
        if (Status written = WriteSnapshot(window, step.text); !written)
          driver.error_ = where() + "snapshot " + QuoteForMessage(step.text, '\'') + ": " + written.Reason();
        continue;
      case StepKind::Key:
        InputKey(window, step.key, step.modifiers);
        return WaitResult::Input;
      case StepKind::Click:
      case StepKind::DoubleClick: {
        const Control* control = FindControl(window, step.control);
        if (control == nullptr) return missing("control");
        InputClickCentre(window, *control, 1);
        if (step.kind == StepKind::DoubleClick) InputClickCentre(window, *control, 2);
        return WaitResult::Input;
      }
      case StepKind::ClickAt:
        InputMouseDown(window, step.x, step.y, 1);
        InputMouseUp(window, step.x, step.y);
        return WaitResult::Input;
      case StepKind::Wheel: {
        double x = step.x, y = step.y;
        if (!step.atPoint) {
          const Control* control = FindControl(window, step.control);
          if (control == nullptr) return missing("control");
          x = control->x + control->width / 2.0;
          y = control->y + control->height / 2.0;
        }
        InputWheel(window, x, y, step.up ? 1 : -1);
        return WaitResult::Input;
      }
      case StepKind::Spin:
      case StepKind::Type: {
        const Control* control = FindControl(window, step.control);
        if (control == nullptr || control->kind != ControlKind::Spin) return missing("spin");
        if (step.kind == StepKind::Spin)
          InputSpinArrow(window, step.control, step.up);
        else
          InputTypeIntoSpin(window, step.control, step.text);
        return WaitResult::Input;
      }
      case StepKind::Close:
        InputCloseRequest(window);
        return WaitResult::Input;
      case StepKind::Shutdown:
        InputCloseDown(window);
        return WaitResult::Input;
    }
  }
  return WaitResult::Ended;
}

}  // namespace cwrun
