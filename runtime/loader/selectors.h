#pragma once
// Selectors and far pointers: a 16-bit offset and a 16-bit selector, resolved
// through a table that maps a selector to a segment's base and size.
#include <cstdint>
#include <optional>
#include <span>

#include "runtime/base/byte_cursor.h"
#include "runtime/base/result.h"

namespace cwrun {

struct FarPointer {
  uint16_t offset = 0;
  uint16_t selector = 0;
  friend bool operator==(const FarPointer&, const FarPointer&) = default;
};

// A code selector names one function: its base is the function's address and
// only offset 0 is meaningful. Keeping the kind lets a reader of far pointers
// refuse to call into data.
enum class SegmentKind : uint8_t { kData, kCode };

struct Segment {
  uint8_t* base = nullptr;
  uint32_t size = 0;
  SegmentKind kind = SegmentKind::kData;
};

constexpr uint16_t kFirstSelector = 0x0107;
constexpr uint16_t kSelectorStep = 8;
constexpr uint16_t kSelectorCount = 512;
constexpr uint32_t kMaxSegmentSize = 0x10000;  // a 16-bit offset reaches no further

// 0 when the table is full or the segment is empty, has no base or is larger
// than a 16-bit offset can reach.
uint16_t AllocateSelector(Segment segment);
void FreeSelector(uint16_t selector);  // also forgets its local heap
std::optional<Segment> SegmentOf(uint16_t selector);

// The bytes [offset, offset + length) of the pointer's segment, or why not.
Result<std::span<uint8_t>> Resolve(FarPointer pointer, uint32_t length);

// The far pointer stored at `at`: its offset word, then its selector word.
// A pointer that does not fit gives {0, 0} and fails the cursor.
FarPointer ReadFarPointer(ByteCursor& cursor, size_t at);

// KERNEL's LocalInit(segment, start, end). With start 0 the heap is the last
// `end` bytes of the segment; otherwise it is the bytes [start, end). Nonzero
// on success; 0 for an unknown selector, an empty heap or one that does not
// fit the segment. A second call for the segment replaces its heap.
int32_t LocalInit(uint16_t segment, uint16_t start, uint16_t end);
bool LocalInitRefused(uint16_t segment);  // the segment's last LocalInit gave 0

}  // namespace cwrun
