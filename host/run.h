#pragma once
// The whole command: parse, check, load the library, run the dialog, print.
#include <span>
#include <string>

#include "host/standard_streams.h"

namespace veldrin_host {

constexpr int kExitChosen = 0;
constexpr int kExitNothingChosen = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitTimedOut = 5;  // --timeout closed the dialog

// The arguments after the program name; gives the exit status.
int RunVeldrin(std::span<const std::string> arguments, StandardStreams& streams);

}  // namespace veldrin_host
