#pragma once
// Hooks for tests of the loader stand-in and of the library's frame; nothing
// in the runtime or the library calls them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "runtime/loader/selectors.h"

namespace cwrun {

// Where LocalInit put the segment's heap: offset and size within the segment.
struct LocalHeap {
  uint16_t offset = 0;
  uint32_t size = 0;
  friend bool operator==(const LocalHeap&, const LocalHeap&) = default;
};
std::optional<LocalHeap> LocalHeapOf(uint16_t segment);

// Makes the next attaches fail, or succeed again.
void SetAttachRefused(bool refused);
void ResetSetupCallCounts();

// Stores a far pointer as ReadFarPointer reads it; out of range it writes
// nothing and gives false.
inline bool WriteFarPointer(std::span<uint8_t> bytes, size_t at, FarPointer pointer) {
  if (at > bytes.size() || bytes.size() - at < 4) return false;
  bytes[at] = static_cast<uint8_t>(pointer.offset);
  bytes[at + 1] = static_cast<uint8_t>(pointer.offset >> 8);
  bytes[at + 2] = static_cast<uint8_t>(pointer.selector);
  bytes[at + 3] = static_cast<uint8_t>(pointer.selector >> 8);
  return true;
}

}  // namespace cwrun
