/*
 * Converts, measures and cuts window texts under one process-wide encoding setting, looked up
 * again on each call. In code page 1252 a byte is a character, so lengths and cuts are plain
 * arithmetic. In UTF-8, counting and repairing step through the text with NextWindowCharacter,
 * which gets past broken bytes too.
 */
#include "runtime/base/window_text.h"

#include <algorithm>
#include <atomic>

#include "runtime/base/code_page.h"

namespace cwrun {
namespace {

// No other data is published through this value, so relaxed loads and stores are enough.
std::atomic<WindowTextEncoding> encoding{WindowTextEncoding::Cp1252};

constexpr char32_t kReplacement = 0xFFFD;

bool IsValidUtf8(std::string_view text) {
  char32_t ignored;
  for (size_t at = 0; at < text.size();) {
    const size_t length = DecodeUtf8(text.substr(at), ignored);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace

WindowTextEncoding CurrentWindowTextEncoding() { return encoding.load(std::memory_order_relaxed); }

void SetWindowTextEncoding(WindowTextEncoding chosen) { encoding.store(chosen, std::memory_order_relaxed); }

// An empty text gives 0 and leaves codePoint untouched; the loops here call it only while bytes
// remain.
size_t NextWindowCharacter(std::string_view text, char32_t& codePoint) {
  if (text.empty()) return 0;
  if (!WindowTextsAreUtf8()) {
    codePoint = Cp1252CodePoint(text[0]);
    return 1;
  }
  const size_t length = DecodeUtf8(text, codePoint);
  if (length != 0) return length;
  // Taking one byte keeps the callers' loops moving; decoding resumes at the very next byte.
  codePoint = kReplacement;
  return 1;
}

std::string WindowTextToUtf8(std::string_view text) {
  if (!WindowTextsAreUtf8()) return Cp1252ToUtf8(text);
  if (IsValidUtf8(text)) return std::string(text);
  std::string out;
  char32_t codePoint;
  for (size_t at = 0; at < text.size();) {
    at += NextWindowCharacter(text.substr(at), codePoint);
    AppendUtf8(out, codePoint);
  }
  return out;
}

std::string Utf8ToWindowText(std::string_view utf8) {
  if (!WindowTextsAreUtf8()) return Utf8ToCp1252(utf8);
  // The source is already in the target encoding, so this pass only replaces invalid bytes.
  return WindowTextToUtf8(utf8);
}

size_t WindowTextPrefix(std::string_view text, size_t characters) {
  // Every character takes a byte at least.
  if (text.size() <= characters || !WindowTextsAreUtf8()) return std::min(text.size(), characters);
  size_t at = 0;
  char32_t ignored;
  for (; characters > 0 && at < text.size(); --characters) at += NextWindowCharacter(text.substr(at), ignored);
  return at;
}

size_t WindowTextLength(std::string_view text) {
  if (!WindowTextsAreUtf8()) return text.size();
  size_t count = 0;
  char32_t ignored;
  for (size_t at = 0; at < text.size(); ++count) at += NextWindowCharacter(text.substr(at), ignored);
  return count;
}

size_t WindowTextCut(std::string_view text, size_t bytes) {
  if (bytes >= text.size()) return text.size();
  if (!WindowTextsAreUtf8()) return bytes;
  // text[cut] is the first byte left out. With bytes 61 C3 A9 and a limit of 2, that is the
  // continuation byte A9, so the cut moves back to 1.
  size_t cut = bytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

}  // namespace cwrun
