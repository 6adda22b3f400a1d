#pragma once
// Pictures: how a value is shown. Accepted with or without the leading "@",
// with the letter in either case; a zero byte or trailing blanks end them;
// more than 9 characters make them Invalid.
//   D3 "Dec 5, 2026"   D4 "December 5, 2026"
//   d1 / d5 / d9  month/day/year, day/month/year, year/month/day; 2-digit day
//          and month, 4-digit year; "/" unless one separator character follows
//   nN    a number in at most N characters (decimal, left-aligned)
//   sN    the first N characters of a text; sNb the same, blank when blank
// A date of 0 shows as an empty text; a number too wide for nN shows N '#'.
// An Invalid picture shows the value's plain text.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/base/codes.h"

namespace cwrun {

enum class PictureKind : uint8_t { Date, Number, Text, Invalid };

PictureKind KindOfPicture(std::string_view picture);
// The number of characters the picture shows at most (for natural sizes).
size_t PictureWidth(std::string_view picture);

// A picture as read once: formatting under it gives what formatting under its
// text does, without reading the text again.
struct ParsedPicture {
  PictureKind kind = PictureKind::Invalid;
  char dateForm = 0;     // '1', '3', '4', '5' or '9'
  char separator = '/';  // d1, d5, d9
  uint32_t width = 0;    // nN and sN; a picture has at most 8 digits
};
ParsedPicture ParsePicture(std::string_view picture);
std::string FormatNumber(int32_t value, const ParsedPicture& picture);
std::string FormatText(std::string_view text, const ParsedPicture& picture);
// The same as a view into `text` where the picture shows the text as it
// stands (no copy), else into `scratch`; it lasts as long as both do.
std::string_view FormatTextView(std::string_view text, const ParsedPicture& picture, std::string& scratch);

std::string FormatDate(StandardDate date, std::string_view picture);
// A number under any picture: dates show as dates, numbers as numbers, texts as text.
std::string FormatNumber(int32_t value, std::string_view picture);
std::string FormatText(std::string_view text, std::string_view picture);

}  // namespace cwrun
