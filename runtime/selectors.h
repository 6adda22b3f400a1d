#pragma once
// Selectors and far pointers: a 16-bit offset and a 16-bit selector, resolved
// through a table that maps a selector to a segment's base and size.
#include <cstdint>
#include <optional>
#include <span>

#include "runtime/result.h"

namespace cwrun {

struct FarPointer {
  uint16_t offset = 0;
  uint16_t selector = 0;
  friend bool operator==(const FarPointer&, const FarPointer&) = default;
};

struct Segment {
  uint8_t* base = nullptr;
  uint32_t size = 0;
};

uint16_t AllocateSelector(Segment segment);  // 0 when the table is full
void FreeSelector(uint16_t selector);
std::optional<Segment> SegmentOf(uint16_t selector);

// The bytes [offset, offset + length) of the pointer's segment, or why not.
Result<std::span<uint8_t>> Resolve(FarPointer pointer, uint32_t length);

// Little-endian far pointer stored at bytes[at..at+4).
std::optional<FarPointer> ReadFarPointer(std::span<const uint8_t> bytes, size_t at);
void WriteFarPointer(std::span<uint8_t> bytes, size_t at, FarPointer pointer);

// KERNEL's LocalInit(segment, start, end): a local heap of end - start bytes at
// the end of the segment when start is 0. Nonzero on success.
int32_t LocalInit(uint16_t segment, uint16_t start, uint16_t end);

}  // namespace cwrun
