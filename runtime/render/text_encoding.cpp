/*
 * Turns code page 1252 bytes into UTF-8: each byte becomes a code point, which is then written as
 * one to three bytes.
 */
#include "runtime/render/text_encoding.h"

#include <cstdint>

namespace cwrun {
namespace {

// 0x80..0x9F differ from Latin-1; 0 marks the five unassigned positions.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Three bytes suffice for the table's largest codes: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char16_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string DrawableText(std::string_view cp1252) {
  std::string out;
  // Only a starting size, as bytes from 0x80 up can grow to two or three.
  out.reserve(cp1252.size());
  for (char c : cp1252) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == 0) break;  // a text ends at its terminator
    char16_t code = byte;
    // Outside this range the byte already equals its code point. An unassigned one such as 0x81
    // shows as a question mark.
    if (byte >= 0x80 && byte < 0xA0) code = kHighControls[byte - 0x80] ? kHighControls[byte - 0x80] : u'?';
    AppendUtf8(out, code);
  }
  return out;
}

}  // namespace cwrun
