#include "host/quote.h"

#include <cstdio>

namespace veldrin_host {
namespace {
constexpr size_t kLongestQuoted = 60;
}

std::string Quote(std::string_view text) {
  std::string quoted = "'";
  const bool cut = text.size() > kLongestQuoted;
  for (unsigned char c : text.substr(0, kLongestQuoted)) {
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      quoted += escaped;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  quoted += cut ? "...'" : "'";
  return quoted;
}

}  // namespace veldrin_host
