#include "runtime/base/text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace cwrun {

void AssignLongText(std::span<char> target, std::string_view source) {
  const size_t copied = std::min(target.size(), source.size());
  std::copy_n(source.begin(), copied, target.begin());
  std::fill(target.begin() + copied, target.end(), ' ');
}

int32_t TextToNumber(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // Accumulate towards the sign so that the most negative value fits; saturate
  // rather than wrap.
  constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
  const int64_t limit = negative ? kLimit + 1 : kLimit;
  int64_t magnitude = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    magnitude = std::min(limit, magnitude * 10 + (text[at] - '0'));
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

int CompareTexts(std::string_view a, std::string_view b) {
  a = TrimTrailing(a);
  b = TrimTrailing(b);
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const auto left = static_cast<unsigned char>(a[i]);
    const auto right = static_cast<unsigned char>(b[i]);
    if (left != right) return left < right ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// An empty text is found nowhere: asking for nothing gives no position.
size_t TextPosition(std::string_view text, std::string_view sought) {
  if (sought.empty()) return 0;
  const size_t found = text.find(sought);
  return found == std::string_view::npos ? 0 : found + 1;
}

// The positions start .. start + length - 1, clipped to the text: a start of 0
// lies before the first character and so loses one.
std::string SubText(std::string_view text, size_t start, size_t length) {
  if (length == 0) return {};
  if (start == 0) {
    start = 1;
    --length;
  }
  if (start > text.size()) return {};
  return std::string(text.substr(start - 1, length));
}

std::string JoinText(std::string_view a, std::string_view b) {
  std::string joined;
  joined.reserve(a.size() + b.size());
  joined.append(a).append(b);
  return joined;
}

std::string JoinText(std::string_view a, int32_t number) { return JoinText(a, NumberText(number)); }

std::string_view TrimTrailing(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string NumberText(int32_t value) {
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, written.ptr);
}

}  // namespace cwrun
