#pragma once
// Code page 1252, the library's character set, and the encodings it meets at
// the edges: UTF-8 for what is printed, drawn or handed to the window system, Latin-1 for
// the old X window name.
#include <string>
#include <string_view>

namespace cwrun {

// Every byte has a character; the five bytes code page 1252 leaves undefined
// keep their C1 control code points, as the Windows conversion does.
std::string Cp1252ToUtf8(std::string_view text);
// The Unicode code point of one code page 1252 byte.
char32_t Cp1252CodePoint(char byte);
// The way back: a character code page 1252 cannot hold becomes '?'. Text that
// is not valid UTF-8 is given back as it stands, taken to be code page 1252 already.
std::string Utf8ToCp1252(std::string_view text);
// One code point from the start of `text`, strictly: no overlong forms, no
// surrogates, nothing past U+10FFFF. Gives the length used, 0 when invalid
// (also for an empty text).
size_t DecodeUtf8(std::string_view text, char32_t& codePoint);
// Appends one code point (at most U+10FFFF, no surrogate) as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);
// Latin-1 for the old X window name: what it lacks, the C1 controls and
// what is not valid UTF-8 become '?'.
std::string Utf8ToLatin1(std::string_view utf8);

}  // namespace cwrun
