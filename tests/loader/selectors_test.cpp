/*
 * Checks the table that maps 16-bit selectors to host memory, the far pointers that use it and the
 * local heaps recorded against its entries. The tests share one table, so each returns what it
 * takes, through OwnedSelector or a direct FreeSelector. Refusals come back as 0, an empty value
 * or a failed result, and the cases probe the exact edges at which they begin.
 */
#include "runtime/loader/selectors.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "runtime/loader/loader_testing.h"

namespace cwrun {
namespace {

// Holds a selector for one scope, so it is freed even when an ASSERT leaves the test early.
// Copying is deleted because two owners would free the same number twice, the second time perhaps
// after it had been handed out again.
struct OwnedSelector {
  explicit OwnedSelector(Segment segment) : selector(AllocateSelector(segment)) {}
  ~OwnedSelector() { FreeSelector(selector); }
  OwnedSelector(const OwnedSelector&) = delete;
  OwnedSelector& operator=(const OwnedSelector&) = delete;
  uint16_t selector;
};

TEST(Selectors, AreWindowsLikeAndMapToTheirSegment) {
  std::array<uint8_t, 64> bytes{};
  // Declared after the bytes, so it is destroyed before them and the table does not keep pointing
  // at a dead array.
  OwnedSelector owned(Segment{bytes.data(), bytes.size()});
  ASSERT_NE(owned.selector, 0);
  EXPECT_GE(owned.selector, kFirstSelector);
  EXPECT_EQ((owned.selector - kFirstSelector) % kSelectorStep, 0);
  const auto segment = SegmentOf(owned.selector);
  ASSERT_TRUE(segment);
  EXPECT_EQ(segment->base, bytes.data());
  EXPECT_EQ(segment->size, 64u);
  EXPECT_EQ(segment->kind, SegmentKind::kData);
}

TEST(Selectors, FreedSelectorNamesNothing) {
  std::array<uint8_t, 8> bytes{};
  const uint16_t selector = AllocateSelector(Segment{bytes.data(), bytes.size()});
  ASSERT_NE(selector, 0);
  FreeSelector(selector);
  EXPECT_FALSE(SegmentOf(selector));
  EXPECT_FALSE(Resolve(FarPointer{0, selector}, 1));
}

TEST(Selectors, UnusableSegmentsGetNoSelector) {
  std::array<uint8_t, 8> bytes{};
  EXPECT_EQ(AllocateSelector(Segment{nullptr, 8}), 0);
  EXPECT_EQ(AllocateSelector(Segment{bytes.data(), 0}), 0);
  // The size is one above the limit while the array has 8 bytes: the refusal comes from the number
  // alone, without touching the memory.
  EXPECT_EQ(AllocateSelector(Segment{bytes.data(), kMaxSegmentSize + 1}), 0);
}

TEST(Selectors, UnknownSelectorsNameNothing) {
  for (uint16_t selector : {uint16_t{0}, uint16_t{1}, uint16_t(kFirstSelector + 1), uint16_t{0xFFFF}}) {
    EXPECT_FALSE(SegmentOf(selector)) << selector;
  }
}

TEST(Selectors, TableIsBoundedAndRefillsAfterFree) {
  std::array<uint8_t, 4> bytes{};
  std::vector<uint16_t> taken;
  // Tries one allocation more than the table can hold, so the loop ends even if 0 never comes, and
  // the size check below then fails. Fewer may be taken when other selectors are already in use.
  for (int i = 0; i <= kSelectorCount; ++i) {
    const uint16_t selector = AllocateSelector(Segment{bytes.data(), bytes.size()});
    if (selector == 0) break;
    taken.push_back(selector);
  }
  EXPECT_FALSE(taken.empty());
  EXPECT_LE(taken.size(), size_t{kSelectorCount});
  EXPECT_EQ(AllocateSelector(Segment{bytes.data(), bytes.size()}), 0) << "the table should be full";
  FreeSelector(taken.back());
  const uint16_t again = AllocateSelector(Segment{bytes.data(), bytes.size()});
  // Only one place is free in a full table, so the next allocation has to return the selector just
  // given up.
  EXPECT_EQ(again, taken.back());
  taken.back() = again;
  for (uint16_t selector : taken) FreeSelector(selector);
}

TEST(Resolve, ChecksBoundsWithoutOverflow) {
  std::array<uint8_t, 100> bytes{};
  OwnedSelector owned(Segment{bytes.data(), bytes.size()});
  struct Case {
    uint16_t offset;
    uint32_t length;
    bool ok;
  };
  // An empty range may start at the very end, 100, but not at 101. The large length guards against
  // wrapping: 50 + 0xFFFFFFFF is 49 in 32 bits, which would seem to fit in 100 bytes.
  const Case cases[] = {
      {0, 100, true},   {99, 1, true},   {100, 0, true},  {0, 0, true},
      {100, 1, false},  {101, 0, false}, {1, 100, false}, {50, std::numeric_limits<uint32_t>::max(), false},
      {0xFFFF, 2, false},
  };
  for (const Case& c : cases) {
    const auto resolved = Resolve(FarPointer{c.offset, owned.selector}, c.length);
    EXPECT_EQ(resolved.Ok(), c.ok) << "offset " << c.offset << " length " << c.length;
    if (resolved) {
      EXPECT_EQ(resolved.Value().data(), bytes.data() + c.offset);
      EXPECT_EQ(resolved.Value().size(), c.length);
    } else {
      EXPECT_FALSE(resolved.Reason().empty());
    }
  }
}

TEST(FarPointers, AreLittleEndianOffsetThenSelector) {
  const std::array<uint8_t, 6> bytes{0xEE, 0x34, 0x12, 0x0F, 0x01, 0xEE};
  ByteCursor cursor(bytes);
  // Bytes 34 12 give the offset 0x1234 and 0F 01 the selector 0x010F. The 0xEE on either side
  // would show up in the value if the read began or ended a byte off.
  EXPECT_EQ(ReadFarPointer(cursor, 1), (FarPointer{0x1234, 0x010F}));
  EXPECT_TRUE(cursor.Ok()) << cursor.Reason();

  std::array<uint8_t, 6> written{};
  EXPECT_TRUE(WriteFarPointer(written, 2, FarPointer{0xBEEF, 0x0117}));
  EXPECT_EQ(written, (std::array<uint8_t, 6>{0, 0, 0xEF, 0xBE, 0x17, 0x01}));
}

TEST(FarPointers, OutOfRangeIsRefused) {
  std::array<uint8_t, 6> bytes{1, 2, 3, 4, 5, 6};
  const std::array<uint8_t, 6> before = bytes;
  // A far pointer takes 4 bytes, so 2 is the last offset that fits in 6. The largest size_t is
  // there because adding 4 to it wraps round to 3.
  for (size_t at : {size_t{3}, size_t{6}, size_t{7}, std::numeric_limits<size_t>::max()}) {
    ByteCursor cursor(bytes);
    EXPECT_EQ(ReadFarPointer(cursor, at), FarPointer{}) << at;
    EXPECT_FALSE(cursor.Ok()) << at;
    EXPECT_FALSE(WriteFarPointer(bytes, at, FarPointer{0xFFFF, 0xFFFF})) << at;
  }
  EXPECT_EQ(bytes, before);
  ByteCursor last(bytes);
  EXPECT_EQ(ReadFarPointer(last, 2), (FarPointer{0x0403, 0x0605}));
  EXPECT_TRUE(last.Ok()) << last.Reason();
}

TEST(LocalInit, HeapAtTheEndOrBetweenOffsets) {
  std::array<uint8_t, 2048> bytes{};
  OwnedSelector owned(Segment{bytes.data(), bytes.size()});
  EXPECT_FALSE(LocalHeapOf(owned.selector));

  // With a start of 0 the end is taken as a size, and the heap goes at the top of the segment:
  // 2048 - 1024 = 1024.
  EXPECT_NE(LocalInit(owned.selector, 0, 1024), 0);
  EXPECT_EQ(LocalHeapOf(owned.selector), (LocalHeap{1024, 1024}));

  EXPECT_NE(LocalInit(owned.selector, 0, 2048), 0);
  EXPECT_EQ(LocalHeapOf(owned.selector), (LocalHeap{0, 2048}));

  // With a nonzero start both numbers are offsets, so the size is 48 - 16 = 32. The new heap
  // replaces the one recorded before.
  EXPECT_NE(LocalInit(owned.selector, 16, 48), 0);
  EXPECT_EQ(LocalHeapOf(owned.selector), (LocalHeap{16, 32}));
}

TEST(LocalInit, RefusesWhatDoesNotFit) {
  std::array<uint8_t, 100> bytes{};
  OwnedSelector owned(Segment{bytes.data(), bytes.size()});
  struct Case {
    uint16_t start;
    uint16_t end;
  };
  for (const Case c : {Case{0, 0}, Case{0, 101}, Case{10, 10}, Case{20, 10}, Case{10, 101}}) {
    EXPECT_EQ(LocalInit(owned.selector, c.start, c.end), 0) << c.start << ", " << c.end;
  }
  EXPECT_FALSE(LocalHeapOf(owned.selector)) << "a refused heap is not recorded";
  EXPECT_TRUE(LocalInitRefused(owned.selector));
  // A heap as large as the segment is the biggest that fits, and setting it up clears the mark
  // left by the refusals.
  ASSERT_NE(LocalInit(owned.selector, 0, 100), 0);
  EXPECT_FALSE(LocalInitRefused(owned.selector));
  EXPECT_EQ(LocalInit(0, 0, 10), 0);
  EXPECT_EQ(LocalInit(0xFFFF, 0, 10), 0);
}

TEST(LocalInit, NotInCodeAndForgottenWithItsSelector) {
  std::array<uint8_t, 16> bytes{};
  OwnedSelector code(Segment{bytes.data(), bytes.size(), SegmentKind::kCode});
  EXPECT_EQ(LocalInit(code.selector, 0, 8), 0);

  const uint16_t selector = AllocateSelector(Segment{bytes.data(), bytes.size()});
  ASSERT_NE(LocalInit(selector, 0, 8), 0);
  FreeSelector(selector);
  // If the freed number is handed out again, a heap record kept from its former use would show up
  // here.
  const uint16_t reused = AllocateSelector(Segment{bytes.data(), bytes.size()});
  EXPECT_FALSE(LocalHeapOf(reused));
  FreeSelector(reused);
}

}  // namespace
}  // namespace cwrun
