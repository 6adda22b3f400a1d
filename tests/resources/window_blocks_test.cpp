// The stored blocks the window tool writes into the library, byte for byte
// against the fixtures under tests/resources/fixtures/. After a deliberate
// change to a window table, review the written bytes that a failing run
// leaves beside the build and copy them over the fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "resources/window_blocks.h"
#include "resources/window_keys.h"
#include "tests/resources/hex_fixture.h"

namespace resources_test {
namespace {

// Ties the key a block is stored under to the fixture file that holds its expected bytes.
struct BlockFixture {
  const char* windowKey;
  const char* file;
};

// A window added to the library needs a row here; EveryStoredBlockHasAFixture fails until it has
// one.
const BlockFixture kBlockFixtures[] = {
    {veldrin::kCalendarWindowKey, "calwindow.hex"},
    {veldrin::kRegionalWindowKey, "label.hex"},
};

// Both paths come from the build's definitions, so the test does not depend on the directory it is
// run from.
const std::filesystem::path kFixtures = std::filesystem::path(VELDRIN_SOURCE_DIR) / "tests" / "resources" / "fixtures";
const std::filesystem::path kWrittenCopies = std::filesystem::path(VELDRIN_BINARY_DIR) / "written-window-blocks";

// A file that cannot be opened gives empty text, which ParseHexFixture reads as zero bytes. A
// missing fixture therefore shows up as a difference at offset 0, where the fixture has nothing,
// and not as a parse error.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returns a pointer into the library's own table, so the caller must not free it; nullptr means
// that no entry bears the key.
const cwrun::ModuleResource* StoredBlock(std::string_view windowKey) {
  for (size_t i = 0; i < veldrin::kWindowResourceCount; ++i) {
    if (veldrin::kWindowResources[i].name == windowKey) return &veldrin::kWindowResources[i];
  }
  return nullptr;
}

// An offset equal to the size is an expected input: when one block is the beginning of the other,
// FirstDifference returns the shorter one's length, and only the longer one has a byte there.
std::string ByteAt(std::span<const uint8_t> bytes, size_t at) {
  if (at >= bytes.size()) return "nothing (the block ends)";
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", bytes[at]);
  return text;
}

// Gives hex to match the fixture's offsets and decimal to match the sizes in the message: 26 reads
// as 0x1a (26).
std::string Offset(size_t at) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%zx (%zu)", at, at);
  return text;
}

// Writes the block in the layout ParseHexFixture reads, so that the file can stand in for the
// fixture as it is, and returns its path for the failure message. A copy left by an earlier run is
// overwritten.
std::string KeepWrittenCopy(const BlockFixture& fixture, std::span<const uint8_t> written) {
  // The output stream does not create directories itself, so this has to come first.
  std::filesystem::create_directories(kWrittenCopies);
  const std::filesystem::path path = kWrittenCopies / fixture.file;
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // path is handed out.
  std::ofstream(path, std::ios::binary)
      << FormatHexFixture("The stored block of " + std::string(fixture.windowKey) + ", " +
                              std::to_string(written.size()) + " bytes: offset, then 16 bytes a line.",
                          written);
  return path.string();
}

// A missing block or an unreadable fixture ends the whole test through ASSERT, while a difference
// in bytes is only recorded, so the remaining windows are still compared.
TEST(WindowBlocks, MatchTheirFixturesByteForByte) {
  for (const BlockFixture& fixture : kBlockFixtures) {
    SCOPED_TRACE(fixture.windowKey);
    const auto expected = ParseHexFixture(FileText(kFixtures / fixture.file));
    ASSERT_TRUE(expected) << fixture.file << ": " << expected.Reason();
    const cwrun::ModuleResource* stored = StoredBlock(fixture.windowKey);
    ASSERT_NE(stored, nullptr) << "the library stores no block under this key";
    EXPECT_EQ(stored->type, cwrun::kResourceWindowDefinitions);
    // A view over the library's bytes; nothing is copied, and a copy on disk is made only when a
    // difference is found.
    const std::span<const uint8_t> written(stored->data, stored->size);
    const std::optional<size_t> at = FirstDifference(expected.Value(), written);
    if (at) {
      ADD_FAILURE() << "first difference at offset " << Offset(*at) << ": the fixture has "
                    << ByteAt(expected.Value(), *at) << ", the tool wrote " << ByteAt(written, *at) << "; the fixture has "
                    << expected.Value().size() << " bytes, the tool wrote " << written.size()
                    << "; the written block is kept in " << KeepWrittenCopy(fixture, written);
    }
  }
}

TEST(WindowBlocks, EveryStoredBlockHasAFixture) {
  // The count catches a fixture whose block is gone from the library; the loop below catches a
  // block whose key is not listed.
  EXPECT_EQ(veldrin::kWindowResourceCount, std::size(kBlockFixtures));
  for (size_t i = 0; i < veldrin::kWindowResourceCount; ++i) {
    const std::string_view key = veldrin::kWindowResources[i].name;
    const bool known = std::any_of(std::begin(kBlockFixtures), std::end(kBlockFixtures),
                                   [&](const BlockFixture& fixture) { return key == fixture.windowKey; });
    EXPECT_TRUE(known) << key;
  }
}

TEST(HexFixture, FirstDifference) {
  using Bytes = std::vector<uint8_t>;
  // Covers equal blocks, a difference inside and at the very start, and either side being the
  // shorter. In the last kind the answer is the shorter length, even when that is 0.
  const struct {
    Bytes expected, actual;
    std::optional<size_t> at;
  } cases[] = {
      {{}, {}, std::nullopt},
      {{1, 2, 3}, {1, 2, 3}, std::nullopt},
      {{1, 2, 3}, {1, 9, 3}, 1},
      {{1, 2, 3}, {0, 2, 3}, 0},
      {{1, 2, 3}, {1, 2}, 2},     // the written block is short
      {{1, 2}, {1, 2, 3}, 2},     // the written block runs on
      {{}, {7}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstDifference(c.expected, c.actual), c.at);
}

TEST(HexFixture, ReadsWhatItWrites) {
  // 37 bytes make two full lines and one of five, so the short last line is tried as well. The
  // largest value is 36 * 7 = 252, below 256, so no two bytes are alike and a misplaced one shows.
  std::vector<uint8_t> bytes(37);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  const auto read = ParseHexFixture(FormatHexFixture("thirty-seven bytes", bytes));
  ASSERT_TRUE(read) << read.Reason();
  EXPECT_EQ(read.Value(), bytes);
}

// The whole reason is compared, line number included. In the second case two bytes have been read
// when the offset 0001 arrives where 0002 is due; the long line holds seventeen bytes, one over
// the limit.
TEST(HexFixture, RefusesMalformedText) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"0010 01 02\n", "line 1: offset 0010 out of sequence"},
      {"0000 01 02\n0001 03\n", "line 2: offset 0001 out of sequence"},
      {"0000 01 2\n", "line 1: \"2\" is not a byte"},
      {"0000 01 0g\n", "line 1: \"0g\" is not a byte"},
      {"0000 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11\n", "line 1: a line holds 1 to 16 bytes"},
      {"0000\n", "line 1: a line holds 1 to 16 bytes"},
  };
  for (const auto& c : cases) {
    const auto read = ParseHexFixture(c.text);
    ASSERT_FALSE(read) << c.text;
    EXPECT_EQ(read.Reason(), c.reason);
  }
}

}  // namespace
}  // namespace resources_test
