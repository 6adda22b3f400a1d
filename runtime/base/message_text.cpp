/*
 * Cuts long text at a character boundary first and escapes the kept part afterwards, so the limit
 * counts bytes of the original and the quoted result can be longer.
 */
#include "runtime/base/message_text.h"

#include <algorithm>

#include "runtime/base/code_page.h"
#include "runtime/base/hex.h"

namespace cwrun {
namespace {
constexpr size_t kLongestQuoted = 60;
}

std::string EscapeUnprintableBytes(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    char32_t codePoint = 0;
    const size_t length = DecodeUtf8(text.substr(at), codePoint);
    const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
    if (length > 0 && !control) {
      escaped.append(text.substr(at, length));
      at += length;
    } else {
      // Only one byte is consumed, then decoding resumes: the C1 control C2 85 comes out as
      // \xC2\x85.
      escaped += "\\x" + HexDigits(static_cast<unsigned char>(text[at]), 2);
      ++at;
    }
  }
  return escaped;
}

std::string QuoteForMessage(std::string_view text, char mark) {
  const bool cut = text.size() > kLongestQuoted;
  // A three-byte character at bytes 59 to 61 would be split at 60, so kept goes back to 59.
  size_t kept = std::min(text.size(), kLongestQuoted);
  // Not inside a character, which would then show as escaped bytes.
  while (cut && kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) --kept;
  std::string quoted(1, mark);
  quoted += EscapeUnprintableBytes(text.substr(0, kept));
  if (cut) quoted += "...";
  quoted += mark;
  return quoted;
}

}  // namespace cwrun
