// The one-line JSON state of a window, for scripts and tests.
#include "runtime/dump.h"

#include <array>
#include <cstdio>

#include "runtime/text.h"

namespace cwrun {
namespace {

// Code points of 0x80..0x9F; the five bytes code page 1252 leaves undefined
// keep their C1 control code points, as the Windows conversion does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are the longest form needed, since a code point here is either one byte or a
// char16_t from kHighControls. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

// Converts first and escapes afterwards. In UTF-8 each byte of a multi-byte character is 0x80 or
// above, so none of them can be taken for a quote, a backslash or a control character.
void AppendString(std::string& out, std::string_view cp1252) {
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  out.push_back('"');
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      out += escape;
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

std::string_view KindName(ControlKind kind) {
  // There is no default label, so a compiler can warn about a kind that was added without a name;
  // a value outside the enumeration falls through to "unknown".
  switch (kind) {
    case ControlKind::BoundText: return "bound text";
    case ControlKind::Text: return "text";
    case ControlKind::Image: return "image";
    case ControlKind::Region: return "region";
    case ControlKind::Box: return "box";
    case ControlKind::Ellipse: return "ellipse";
    case ControlKind::Button: return "button";
    case ControlKind::Group: return "group";
    case ControlKind::Spin: return "spin";
  }
  return "unknown";
}

void AppendMember(std::string& out, std::string_view name) {
  // The comma goes before a member, and an opening brace as the last character marks the first
  // one. `out` must therefore not be empty, and the value has to be appended right after this
  // call. The name is written without escaping.
  if (out.back() != '{') out.push_back(',');
  out.push_back('"');
  out += name;
  out += "\":";
}

void AppendNumber(std::string& out, std::string_view name, int64_t value) {
  AppendMember(out, name);
  out += std::to_string(value);
}

void AppendBool(std::string& out, std::string_view name, bool value) {
  AppendMember(out, name);
  out += value ? "true" : "false";
}

void AppendControl(std::string& out, const Control& control) {
  out.push_back('{');
  AppendNumber(out, "n", control.number);
  AppendMember(out, "kind");
  out.push_back('"');
  out += KindName(control.kind);
  out.push_back('"');
  AppendBool(out, "visible", control.visible);
  AppendBool(out, "enabled", control.enabled);
  AppendNumber(out, "x", control.x);
  AppendNumber(out, "y", control.y);
  AppendNumber(out, "w", control.width);
  AppendNumber(out, "h", control.height);
  AppendMember(out, "text");
  AppendString(out, TrimTrailing(ShownText(control)));
  AppendNumber(out, "colour", control.textColour);
  AppendNumber(out, "mark", control.markColour);
  out.push_back('}');
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Outside 0x80..0x9F a byte equals its code point. Byte 0x93 takes index 19 of the table,
    // which is 0x201C.
    AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte);
  }
  return out;
}

namespace {

// One code point from the start of `text`, strictly: no overlong forms, no
// surrogates, nothing past U+10FFFF. Gives the length used, 0 when invalid.
size_t DecodeUtf8(std::string_view text, char32_t& codePoint) {
  // `text` must hold at least one byte; the loop in Utf8ToCp1252 calls only while some are left.
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length = 0;
  char32_t lowest = 0;
  if (lead < 0x80) {
    codePoint = lead;
    // Leads 0xC0 and 0xC1 could only begin overlong forms, and those from 0xF5 on only values past
    // U+10FFFF, so they fall to the last branch.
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
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below the lowest 0x800; ED
  // A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000.
  if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

char Cp1252ByteOf(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<char>(codePoint);
  // Searches the table backwards from value to byte: U+20AC is at index 0 and gives 0x80. The
  // undefined bytes come back too, as U+0081 stands at index 1.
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
    // One invalid sequence drops all that was converted so far, so the result is never a mix of
    // both encodings. The single byte E9 at the end of a text asks for two more bytes, and the
    // text comes back unchanged.
    if (length == 0) return std::string(text);
    out.push_back(Cp1252ByteOf(codePoint));
    at += length;
  }
  return out;
}

std::string DumpWindow(const Window& window) {
  std::string out = "{";
  AppendMember(out, "title");
  // A window without a title gives null, which a reader can tell from an empty title.
  if (window.title)
    AppendString(out, *window.title);
  else
    out += "null";
  AppendMember(out, "status");
  AppendString(out, window.status);
  AppendNumber(out, "focus", window.focus);
  AppendMember(out, "controls");
  out.push_back('[');
  for (size_t i = 0; i < window.controls.size(); ++i) {
    // AppendMember places commas between members only, so the array elements need their own.
    if (i > 0) out.push_back(',');
    AppendControl(out, window.controls[i]);
  }
  out += "]}";
  return out;
}

}  // namespace cwrun
