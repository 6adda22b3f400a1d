#pragma once
// Whether the dialogs go on the accessibility bus: $VELDRIN_ACCESSIBILITY=1
// forces it, =0 forbids it; otherwise the session bus is asked whether the
// accessibility bus says accessibility or a screen reader is on.
#include <functional>
#include <optional>
#include <string_view>

namespace cwrun {

enum class AccessibilityChoice { Forced, Forbidden, AskBus };

inline constexpr const char* kAccessibilityVariable = "VELDRIN_ACCESSIBILITY";

// The variable's value (null when unset); anything but "1" and "0" asks the bus.
AccessibilityChoice ReadAccessibilitySwitch(const char* value);

// True when the session bus at `address` says IsEnabled or ScreenReaderEnabled.
// No answer within the timeout, no bus ("disabled:" or empty) or no libdbus
// gives false. libdbus is opened only for the question.
bool SessionBusSaysAccessible(std::string_view address, int timeoutMs);

// The answer, when the variable gives it or there is no session bus to ask;
// else the bus's question, which may run on another thread.
struct AccessibilityAsk {
  bool answer = false;
  std::function<bool()> bus;  // empty: `answer` holds
};

// Reads the variables, and looks for the bus's socket, now.
AccessibilityAsk AccessibilityQuestion();
bool AccessibilityWanted();

}  // namespace cwrun
