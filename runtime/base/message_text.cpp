#include "runtime/base/message_text.h"

#include "runtime/base/hex.h"

namespace cwrun {
namespace {
constexpr size_t kLongestQuoted = 60;
}

std::string EscapeControlBytes(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      escaped += "\\x" + HexDigits(c, 2);
    } else {
      escaped += static_cast<char>(c);
    }
  }
  return escaped;
}

std::string QuoteForMessage(std::string_view text, char mark) {
  const bool cut = text.size() > kLongestQuoted;
  std::string quoted(1, mark);
  quoted += EscapeControlBytes(text.substr(0, kLongestQuoted));
  if (cut) quoted += "...";
  quoted += mark;
  return quoted;
}

}  // namespace cwrun
