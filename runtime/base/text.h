#pragma once
// Fixed-length texts: padded with blanks on assignment, cut to length,
// compared ignoring trailing blanks. Bytes are code page 1252.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cwrun {

// Text services shared by every text type.
void AssignLongText(std::span<char> target, std::string_view source);  // AssignText past 16 bytes

// Pads with blanks or cuts. Inline: the dialogs fill short fixed texts by the
// dozen, where one loop over a known length beats any call.
inline void AssignText(std::span<char> target, std::string_view source) {
  if (target.size() > 16) return AssignLongText(target, source);
  const size_t copied = target.size() < source.size() ? target.size() : source.size();
  for (size_t i = 0; i < target.size(); ++i) target[i] = i < copied ? source[i] : ' ';
}

// Decimal, left-aligned; a number wider than the text keeps its leading
// digits, like any other text.
inline void AssignNumber(std::span<char> target, int32_t value) {
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  AssignText(target, std::string_view(digits, static_cast<size_t>(written.ptr - digits)));
}

int32_t TextToNumber(std::string_view text);                        // blank (or no digits) gives 0
int CompareTexts(std::string_view a, std::string_view b);           // 0 equal, <0, >0; trailing blanks ignored
size_t TextPosition(std::string_view text, std::string_view sought);  // 1-based, 0 when absent
std::string SubText(std::string_view text, size_t start, size_t length);  // 1-based start, clipped
std::string JoinText(std::string_view a, std::string_view b);
std::string JoinText(std::string_view a, int32_t number);
std::string_view TrimTrailing(std::string_view text);
std::string NumberText(int32_t value);

// A text whose length is fixed at compile time; exactly N bytes of storage, so
// it can sit in a byte-exact record.
template <size_t N>
struct FixedText {
  static constexpr size_t kLength = N;
  char chars[N];

  FixedText() { Clear(); }
  FixedText(std::string_view text) { AssignText(chars, text); }
  FixedText& operator=(std::string_view text) { AssignText(chars, text); return *this; }
  FixedText& operator=(const char* text) { AssignText(chars, text); return *this; }
  FixedText& operator=(int32_t number) { AssignNumber(chars, number); return *this; }
  void Clear() { AssignText(chars, {}); }

  std::string_view View() const { return {chars, N}; }
  std::string_view Trimmed() const { return TrimTrailing(View()); }
  int32_t AsNumber() const { return TextToNumber(View()); }
  std::span<char> Span() { return chars; }
  friend bool operator==(const FixedText& a, std::string_view b) { return CompareTexts(a.View(), b) == 0; }
};

// A text whose length is fixed when it is made (a caller's parameter, say).
class Text {
 public:
  Text() = default;
  explicit Text(size_t length) : chars_(length, ' ') {}
  static Text Copy(std::string_view source) { Text t(source.size()); t = source; return t; }

  Text& operator=(std::string_view text) { AssignText(chars_, text); return *this; }
  Text& operator=(int32_t number) { AssignNumber(chars_, number); return *this; }
  void Clear() { AssignText(chars_, {}); }
  size_t Length() const { return chars_.size(); }
  char At(size_t position) const { return chars_[position - 1]; }  // 1-based, caller checks
  std::string_view View() const { return chars_; }
  std::string_view Trimmed() const { return TrimTrailing(View()); }
  int32_t AsNumber() const { return TextToNumber(View()); }
  std::span<char> Span() { return chars_; }
  void Release() { chars_.clear(); chars_.shrink_to_fit(); }

 private:
  std::string chars_;
};

}  // namespace cwrun
