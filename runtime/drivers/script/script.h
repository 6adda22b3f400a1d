#pragma once
// Scripts: steps separated by ';' or newlines.
//   key NAME            Enter Esc Tab Shift+Tab Space Home Left Right Up Down PageUp
//                       PageDown Ctrl+PageUp Ctrl+PageDown KP_Add KP_Subtract, a digit
//   click N | dblclick N  mouse at the centre of control N (hit test decides)
//   click @X,Y          a point in dialog units
//   spin N up|down      one press of an arrow of spin N
//   wheel N up|down     one notch of the mouse wheel at the centre of control N
//   wheel @X,Y up|down  the same at a point in dialog units
//   type N TEXT         type TEXT into spin N and accept it
//   close               the close box (0x201)
//   shutdown            the session ends (0x202)
//   dump                print the window's state as one JSON line
//   snapshot FILE.png   write what the window shows
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "runtime/base/codes.h"
#include "runtime/windows/driver.h"
#include "runtime/windows/input.h"
#include "runtime/base/result.h"

namespace cwrun {

enum class StepKind { Key, Click, DoubleClick, ClickAt, Spin, Wheel, Type, Close, Shutdown, Dump, Snapshot };

struct ScriptStep {
  StepKind kind = StepKind::Dump;
  KeyCode key = 0;
  KeyModifiers modifiers;
  ControlNumber control = 0;
  double x = 0, y = 0;
  bool atPoint = false;  // x, y name the point instead of the control
  bool up = false;
  std::string text;  // typed digits, snapshot path
  int line = 0;      // 1-based position in the script, for messages
};

struct Script {
  std::vector<ScriptStep> steps;
};

// Refuses a malformed script whole, saying at which line and why.
Result<Script> ParseScript(std::string_view source);

// A driver that plays the script into the current window; dumps go to `out`.
// It must outlive the calls it drives.
class ScriptDriver {
 public:
  ScriptDriver(Script script, std::ostream& out);
  Driver* AsDriver() { return &driver_; }
  bool Finished() const { return next_ >= script_.steps.size(); }
  // A step that names a missing control fails the driver for good: every later
  // wait fails too, so no window goes on with the rest of the script.
  bool Failed() const { return failed_; }
  const std::string& LastError() const { return error_; }  // e.g. a failed snapshot

 private:
  static WaitResult Wait(void* self, Window& window);
  Script script_;
  std::ostream& out_;
  size_t next_ = 0;
  bool failed_ = false;
  std::string error_;
  Driver driver_;
};

}  // namespace cwrun
