/*
 * Turns byte blocks into commented hex text and back, and finds where two blocks first part. The
 * reader and writer share one layout: an offset, then up to sixteen two-digit bytes a line. The
 * reader takes each line's offset as a check on the bytes gathered so far, so a lost or repeated
 * line is refused with its line number.
 */
#include "tests/resources/hex_fixture.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace resources_test {
namespace {

constexpr size_t kBytesPerLine = 16;

// Takes lowercase digits only, as the writer prints them. A caller's limit of at most 8 digits
// keeps the value within 32 bits.
std::optional<unsigned> HexNumber(const std::string& token, size_t maxDigits) {
  if (token.empty() || token.size() > maxDigits) return std::nullopt;
  unsigned value = 0;
  for (char c : token) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

}  // namespace

cwrun::Result<std::vector<uint8_t>> ParseHexFixture(std::string_view text) {
  std::vector<uint8_t> bytes;
  std::istringstream lines{std::string(text)};
  std::string line;
  for (size_t lineNumber = 1; std::getline(lines, line); ++lineNumber) {
    if (line.empty() || line[0] == '#') continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    std::istringstream tokens(line);
    std::string token;
    tokens >> token;
    const std::optional<unsigned> offset = HexNumber(token, 8);
    // The offset must equal the count of bytes already read: after a full first line only 0010
    // will do. A line of spaces alone leaves the token empty and fails here too.
    if (!offset || *offset != bytes.size()) return cwrun::Failure(where + "offset " + token + " out of sequence");
    size_t onLine = 0;
    while (tokens >> token) {
      const std::optional<unsigned> byte = HexNumber(token, 2);
      // HexNumber also accepts a single digit, so the length is checked apart.
      if (!byte || token.size() != 2) return cwrun::Failure(where + "\"" + token + "\" is not a byte");
      bytes.push_back(static_cast<uint8_t>(*byte));
      ++onLine;
    }
    if (onLine == 0 || onLine > kBytesPerLine) return cwrun::Failure(where + "a line holds 1 to 16 bytes");
  }
  return bytes;
}

std::string FormatHexFixture(std::string_view comment, std::span<const uint8_t> bytes) {
  std::string text = "# " + std::string(comment) + "\n";
  char field[24];
  for (size_t at = 0; at < bytes.size(); ++at) {
    if (at % kBytesPerLine == 0) {
      std::snprintf(field, sizeof field, "%04zx", at);
      text += field;
    }
    std::snprintf(field, sizeof field, " %02x", bytes[at]);
    text += field;
    if (at % kBytesPerLine == kBytesPerLine - 1 || at + 1 == bytes.size()) text += "\n";
  }
  return text;
}

std::optional<size_t> FirstDifference(std::span<const uint8_t> expected, std::span<const uint8_t> actual) {
  const size_t common = std::min(expected.size(), actual.size());
  // Only the first range bounds the walk, so it is cut to the shorter length; otherwise a short
  // second block would be read past its end.
  const auto mismatch = std::mismatch(expected.begin(), expected.begin() + common, actual.begin());
  const auto at = static_cast<size_t>(mismatch.first - expected.begin());
  if (at < common || expected.size() != actual.size()) return at;
  return std::nullopt;
}

}  // namespace resources_test
