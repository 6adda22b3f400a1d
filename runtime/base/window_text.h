#pragma once
// The encoding of window texts. As stored, they are code page 1252 bytes; when
// the dialogs show the locale's own names, which come in the locale's script,
// every window text is UTF-8 instead. One setting for the process, made before
// a window opens.
#include <cstddef>
#include <string>
#include <string_view>

namespace cwrun {

enum class WindowTextEncoding { Cp1252, Utf8 };

WindowTextEncoding CurrentWindowTextEncoding();
void SetWindowTextEncoding(WindowTextEncoding encoding);
inline bool WindowTextsAreUtf8() { return CurrentWindowTextEncoding() == WindowTextEncoding::Utf8; }

// For what is printed, drawn or read out. Invalid UTF-8 in a UTF-8 window
// text becomes U+FFFD, so nothing downstream meets a broken sequence.
std::string WindowTextToUtf8(std::string_view text);
// From a UTF-8 source (an argument, a C string, the locale).
std::string Utf8ToWindowText(std::string_view utf8);
// One character of a window text at its start: its code point and its length
// in bytes (at least 1 for a text that is not empty).
size_t NextWindowCharacter(std::string_view text, char32_t& codePoint);
// The longest start of `text` of at most `bytes` bytes that does not split a
// character.
size_t WindowTextCut(std::string_view text, size_t bytes);
// How many characters a window text holds, and how many bytes its first
// `characters` characters take.
size_t WindowTextLength(std::string_view text);
size_t WindowTextPrefix(std::string_view text, size_t characters);

}  // namespace cwrun
