#pragma once
// A user's text made fit for one line of a message.
#include <string>
#include <string_view>

namespace cwrun {

// Every byte that is not printable UTF-8 text (control characters, C1
// controls, bytes of no valid character) as \xNN, so that a NUL, an escape
// sequence or a stray byte cannot hide or rewrite what a terminal shows.
std::string EscapeUnprintableBytes(std::string_view text);

// The text between two `mark` characters, escaped and, when long, cut with "...".
std::string QuoteForMessage(std::string_view text, char mark);

}  // namespace cwrun
