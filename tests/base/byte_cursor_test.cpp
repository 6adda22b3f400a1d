/*
 * Checks reading numbers and terminated texts from a block of bytes, at given offsets and in turn
 * from a moving position. A failed number read is remembered by the cursor: it gives 0, later
 * reads give 0 as well, and the first reason is kept. Tests that provoke a failure therefore start
 * from a fresh cursor.
 */
#include "runtime/base/byte_cursor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace cwrun {
namespace {

const std::array<uint8_t, 9> kBytes = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFF, 0x00};

TEST(ByteCursor, ReadsLittleEndianAtAnOffset) {
  ByteCursor cursor(kBytes);
  EXPECT_EQ(cursor.U8(0), 0x01);
  EXPECT_EQ(cursor.U16(1), 0x1234);
  EXPECT_EQ(cursor.U32(3), 0x12345678u);
  // Bytes 7 and 8 are FF 00 and give 255, while bytes 6 and 7 are 12 FF and set the sign bit,
  // giving -238. The 64-bit read below covers bytes 1..8 and ends exactly at the block's end.
  EXPECT_EQ(cursor.I16(7), 0x00FF);
  EXPECT_EQ(cursor.I16(6), static_cast<int16_t>(0xFF12));
  EXPECT_EQ(cursor.U64(1), 0x00FF123456781234u);
  EXPECT_TRUE(cursor.Ok()) << cursor.Reason();
}

TEST(ByteCursor, ReadsInTurnFromItsPosition) {
  ByteCursor cursor(kBytes);
  EXPECT_EQ(cursor.NextU8(), 0x01);
  EXPECT_EQ(cursor.NextU16(), 0x1234);
  EXPECT_EQ(cursor.Position(), 3u);
  EXPECT_EQ(cursor.NextU16(), 0x5678);
  EXPECT_EQ(cursor.NextU16(), 0x1234);
  EXPECT_EQ(cursor.NextU16(), 0x00FF);
  EXPECT_EQ(cursor.Position(), kBytes.size());
  EXPECT_TRUE(cursor.Ok()) << cursor.Reason();
}

// Every read that reaches past the end, including offsets near the top of
// size_t where offset + width would wrap.
TEST(ByteCursor, APastTheEndReadGivesZeroAndTheFirstReasonSticks) {
  // With offset top - 7 and width 8 the sum wraps to 0, which a plain comparison with the block
  // size would accept.
  const size_t top = std::numeric_limits<size_t>::max();
  const struct { size_t offset; size_t width; } cases[] = {
      {9, 1}, {8, 2}, {6, 4}, {2, 8}, {top, 1}, {top - 1, 2}, {top - 3, 4}, {top - 7, 8},
  };
  for (const auto& c : cases) {
    ByteCursor cursor(kBytes);
    const uint64_t value = c.width == 1   ? cursor.U8(c.offset)
                           : c.width == 2 ? cursor.U16(c.offset)
                           : c.width == 4 ? cursor.U32(c.offset)
                                          : cursor.U64(c.offset);
    EXPECT_EQ(value, 0u) << c.offset << "+" << c.width;
    EXPECT_FALSE(cursor.Ok()) << c.offset << "+" << c.width;
    const std::string first = cursor.Reason();
    EXPECT_NE(first.find("runs past the end"), std::string::npos) << first;
    EXPECT_EQ(cursor.U8(0), 0) << "reads after a failure give 0";
    cursor.Fail("a later reason");
    EXPECT_EQ(cursor.Reason(), first);
  }
}

// Three of the four bytes are consumed, so a two-byte read finds just one left.
TEST(ByteCursor, AFailedNextReadLeavesThePosition) {
  ByteCursor cursor(std::span<const uint8_t>(kBytes).first(4));
  cursor.NextU8();
  cursor.NextU16();
  EXPECT_EQ(cursor.NextU16(), 0);
  EXPECT_EQ(cursor.Position(), 3u);
  EXPECT_EQ(cursor.Reason(), "read of 2 bytes at 0x3 runs past the end of the block (4 bytes)");
}

TEST(ByteCursor, TerminatedTextStopsAtTheEnd) {
  const std::array<uint8_t, 6> bytes = {'A', 'B', 0, 'C', 'D', 'E'};
  ByteCursor cursor(bytes);
  std::string text;
  EXPECT_TRUE(cursor.TerminatedText(0, text));
  EXPECT_EQ(text, "AB");
  // Offset 2 is the terminator itself, which counts as an empty text and not as a failure.
  EXPECT_TRUE(cursor.TerminatedText(2, text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(cursor.TerminatedText(3, text)) << "no terminator before the end";
  EXPECT_FALSE(cursor.TerminatedText(99, text));
}

}  // namespace
}  // namespace cwrun
