// Conversions between code page 1252 and the encodings at the library's edges.
#include "runtime/base/code_page.h"

#include <array>

namespace cwrun {
namespace {

// Code points of 0x80..0x9F; the five bytes code page 1252 leaves undefined
// keep their C1 control code points, as the Windows conversion does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// The lead byte's high bits tell the length, and each later byte carries six bits. U+20AC takes
// the three-byte branch: 0xE2, 0x82, 0xAC.
void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

char32_t Cp1252CodePoint(char c) {
  // Plain char may be signed, so the byte is made unsigned before it is compared or used as an
  // index: 0x80 gives index 0, U+20AC.
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) AppendUtf8(out, Cp1252CodePoint(c));
  return out;
}

// The lead byte sets the length and the lowest code point that length may encode. Callers must
// test the returned length first, as codePoint may already hold a partial value when 0 comes back.
size_t DecodeUtf8(std::string_view text, char32_t& codePoint) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length = 0;
  char32_t lowest = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, lowest = 0x80, codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, lowest = 0x800, codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, lowest = 0x10000, codePoint = lead & 0x07;
  } else {
    return 0;
  }
  // Checked before the loop, which would otherwise index past the end of a cut-off sequence.
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  // Catches what the lead byte alone cannot: 0xE0 0x80 0x80 decodes to 0, below 0x800, and is
  // refused as overlong.
  if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}


namespace {

// ASCII and 0xA0..0xFF map to themselves; the rest is searched for in the table, so U+20AC gives
// 0x80. U+0081 is in the table and survives, but U+0080 is not and becomes '?'.
char Cp1252ByteOf(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<char>(codePoint);
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == codePoint) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    char32_t codePoint = 0;
    const size_t length = DecodeUtf8(text.substr(at), codePoint);
    // One bad sequence drops everything converted so far and returns the input whole. The bytes
    // 0xE9 0x74 end up here: 0xE9 announces three bytes and only two are left.
    if (length == 0) return std::string(text);
    out.push_back(Cp1252ByteOf(codePoint));
    at += length;
  }
  return out;
}

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string latin1;
  char32_t character = 0;
  for (size_t at = 0; at < utf8.size();) {
    const size_t length = DecodeUtf8(utf8.substr(at), character);
    // An invalid byte is stepped over singly, which keeps the loop moving and gives one '?' per
    // bad byte; a valid character that does not fit gives one '?' for its whole sequence.
    at += length != 0 ? length : 1;
    const bool held = length != 0 && character <= 0xFF && (character < 0x80 || character >= 0xA0);
    latin1.push_back(held ? static_cast<char>(character) : '?');
  }
  return latin1;
}

}  // namespace cwrun
