#pragma once
// The screen drivers' one wait: the display's descriptor, the cancel
// descriptor and, when asked, the accessibility bus's descriptors, in a single
// poll. A wait for a server's answer has a deadline besides.
#include <chrono>
#include <string>

namespace cwrun {

// A server that leaves a request this long unanswered is taken for lost.
inline constexpr std::chrono::milliseconds kServerAnswerLimit{5000};
// How the messages say it, after the server's name: "did not answer within 5 s".
std::string DidNotAnswer();

struct ServerWake {
  bool display = false;    // the display's descriptor is readable, or hung up
  bool cancelled = false;  // a cancel was requested (ScreenCancelled)
  bool busInput = false;   // a screen reader's request handed input to a window
};

// Blocks until the display has something, a cancel is requested, the bus
// served a request (when `withBus`), or timeoutMs passes (-1: no limit).
ServerWake WaitForServer(int displayDescriptor, int timeoutMs, bool withBus);

// The milliseconds left until `deadline` as poll counts them: never negative,
// rounded up so that the wait does not wake just before it.
int MsUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace cwrun
