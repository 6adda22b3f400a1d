/*
 * Keeps one table of segments and turns selectors into bounds-checked memory. AllocateSelector
 * fills a slot, EntryOf maps a selector back to it for the other functions, and FreeSelector
 * empties it for reuse. The table borrows its base pointers and frees no memory, so a segment must
 * outlive the use of its selector.
 */
#include "runtime/loader/selectors.h"

#include <array>
#include <string>

#include "runtime/base/hex.h"
#include "runtime/loader/loader_testing.h"

namespace cwrun {
namespace {

struct SelectorEntry {
  bool used = false;
  Segment segment;
  std::optional<LocalHeap> heap;
  bool heapRefused = false;
};

std::array<SelectorEntry, kSelectorCount>& Table() {
  static std::array<SelectorEntry, kSelectorCount> table;
  return table;
}

// Slot 0 gives 0x0107, slot 1 gives 0x010F and slot 511 gives 0x10FF, which leaves 0 free to mean
// failure.
uint16_t SelectorAt(size_t index) { return static_cast<uint16_t>(kFirstSelector + index * kSelectorStep); }

// Undoes SelectorAt: 0x010F gives slot 1, while 0x0110 leaves a remainder and gives null. A freed
// slot gives null too, until AllocateSelector hands it out again.
SelectorEntry* EntryOf(uint16_t selector) {
  if (selector < kFirstSelector || (selector - kFirstSelector) % kSelectorStep != 0) return nullptr;
  const size_t index = (selector - kFirstSelector) / kSelectorStep;
  if (index >= kSelectorCount) return nullptr;
  SelectorEntry& entry = Table()[index];
  return entry.used ? &entry : nullptr;
}

std::string PointerText(FarPointer pointer) { return Hex(pointer.selector, 4) + ":" + Hex(pointer.offset, 4); }

}  // namespace

uint16_t AllocateSelector(Segment segment) {
  if (segment.base == nullptr || segment.size == 0 || segment.size > kMaxSegmentSize) return 0;
  auto& table = Table();
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].used) continue;
    table[i] = SelectorEntry{true, segment, std::nullopt, false};
    return SelectorAt(i);
  }
  return 0;
}

void FreeSelector(uint16_t selector) {
  if (SelectorEntry* entry = EntryOf(selector)) *entry = SelectorEntry{};
}

std::optional<Segment> SegmentOf(uint16_t selector) {
  if (const SelectorEntry* entry = EntryOf(selector)) return entry->segment;
  return std::nullopt;
}

Result<std::span<uint8_t>> Resolve(FarPointer pointer, uint32_t length) {
  const SelectorEntry* entry = EntryOf(pointer.selector);
  if (entry == nullptr) return Failure("far pointer " + PointerText(pointer) + " names no segment");
  const Segment& segment = entry->segment;
  // Compares by subtraction because offset + length could wrap in 32 bits. In a 16-byte segment,
  // offset 12 allows up to 4 bytes, and offset 16 still allows a length of 0.
  if (pointer.offset > segment.size || length > segment.size - pointer.offset) {
    return Failure("far pointer " + PointerText(pointer) + " with " + std::to_string(length) +
                   " bytes reaches past its segment of " + std::to_string(segment.size) + " bytes");
  }
  return std::span<uint8_t>(segment.base + pointer.offset, length);
}

FarPointer ReadFarPointer(ByteCursor& cursor, size_t at) {
  const FarPointer pointer{cursor.U16(at), cursor.U16(at + 2)};
  // A half-read pointer is not passed on; selector 0 names no slot, so Resolve refuses the {0, 0}
  // given instead.
  return cursor.Ok() ? pointer : FarPointer{};
}

int32_t LocalInit(uint16_t segment, uint16_t start, uint16_t end) {
  SelectorEntry* entry = EntryOf(segment);
  if (entry == nullptr || entry->segment.kind != SegmentKind::kData) return 0;
  const uint32_t size = entry->segment.size;
  const bool fits = start == 0 ? end != 0 && end <= size : start < end && end <= size;
  // Written on success as well, which clears an earlier refusal. A refused call leaves the heap of
  // an earlier successful one in place.
  entry->heapRefused = !fits;
  if (!fits) return 0;
  // In a segment of 0x1000 bytes, start 0 and end 0x200 put the heap at 0xE00 with size 0x200.
  entry->heap = start == 0 ? LocalHeap{static_cast<uint16_t>(size - end), end}
                           : LocalHeap{start, static_cast<uint32_t>(end - start)};
  return 1;
}

std::optional<LocalHeap> LocalHeapOf(uint16_t segment) {
  if (const SelectorEntry* entry = EntryOf(segment)) return entry->heap;
  return std::nullopt;
}

bool LocalInitRefused(uint16_t segment) {
  const SelectorEntry* entry = EntryOf(segment);
  return entry != nullptr && entry->heapRefused;
}

}  // namespace cwrun
