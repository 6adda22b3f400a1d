#pragma once
// A user's text made fit for one line of a message.
#include <string>
#include <string_view>

namespace cwrun {

// Control bytes as \xNN, so that a NUL or an escape sequence cannot hide or
// rewrite what a terminal shows; every other byte is kept.
std::string EscapeControlBytes(std::string_view text);

// The text between two `mark` characters, escaped and, when long, cut with "...".
std::string QuoteForMessage(std::string_view text, char mark);

}  // namespace cwrun
