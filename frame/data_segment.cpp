#include "frame/data_segment.h"

#include <cstddef>
#include <span>

namespace veldrin {
namespace {

// The record CALENDAR binds to its window, 124 bytes.
constexpr std::array<uint8_t, 46> kFieldList = {
    0x16,                                                  // a record
    0x18, 0,   0, 0x00, 0x06,                              // first day of the month shown
    0x18, 4,   0, 0x00, 0x06,                              // weekday column of that day
    0x18, 8,   0, 0x00, 0x06,                              // last day of the month shown
    0x18, 12,  0, 0x00, 0x17, 42, 0, 0x12, 2, 0, 0x00,     // the day cells
    0x18, 96,  0, 0x00, 0x12, 20, 0, 0x00,                 // the month caption
    0x18, 116, 0, 0x00, 0x06,                              // year
    0x18, 120, 0, 0x00, 0x06,                              // month
    0x00,
};
static_assert(kFieldListOffset + kFieldList.size() == kExportedBlockOffset + kExportedBlockSize);

template <size_t N>
constexpr void PutWord(std::array<uint8_t, N>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Only the offset: the selector word is written by the loader's fix-up.
template <size_t N>
constexpr void PutNear(std::array<uint8_t, N>& bytes, size_t at, uint16_t offset) {
  PutWord(bytes, at, offset);
}

constexpr std::array<uint8_t, kDataSegmentSize> BuildDataSegment() {
  namespace reg = cwrun::registration;
  std::array<uint8_t, kDataSegmentSize> bytes{};
  constexpr size_t record = kRegistrationRecordOffset;
  PutNear(bytes, record + reg::kFirstEntryAt, kInitialiserEntryOffset);
  PutNear(bytes, record + reg::kFirstEntryAgainAt, kInitialiserEntryOffset);
  PutNear(bytes, record + reg::kEndMarkerAt, kInitialiserEndOffset);
  for (const reg::BlockPointer& pointer : reg::kBlockPointers)
    PutNear(bytes, record + pointer.at, static_cast<uint16_t>(kExportedBlockOffset + pointer.blockOffset));
  for (size_t i = 0; i < kFieldList.size(); ++i) bytes[kFieldListOffset + i] = kFieldList[i];
  return bytes;
}

constexpr std::array<uint8_t, kInitialiserListSize> BuildInitialiserList() {
  namespace reg = cwrun::registration;
  std::array<uint8_t, kInitialiserListSize> bytes{};
  PutWord(bytes, 0, reg::kListLead);
  PutWord(bytes, kInitialiserEntryOffset, reg::kEntryTag);
  bytes[kInitialiserEntryOffset + reg::kEntryKindAt] = reg::kEntryKind;
  PutNear(bytes, kInitialiserPointerOffset, 0);  // offset 0 of the initialiser's code selector
  PutWord(bytes, kInitialiserEndOffset, reg::kEndMarker);
  return bytes;
}

}  // namespace

alignas(16) __attribute__((used)) std::array<uint8_t, kDataSegmentSize> AutomaticDataSegment = BuildDataSegment();
std::array<uint8_t, kInitialiserListSize> ReadOnlySegment = BuildInitialiserList();

static_assert(kGlobalRequestOffset == 72 && kGlobalResponseOffset == 76,
              "the symbols below are placed at these offsets");

// The exported values are names for bytes of the segment, so that a host
// writing through dlsym writes the exported data block itself.
__asm__(R"(
  .globl "$GLOBALREQUEST"
  .type "$GLOBALREQUEST", @object
  .size "$GLOBALREQUEST", 4
  .set "$GLOBALREQUEST", veldrin_automatic_data_segment + 72
  .globl "$GLOBALRESPONSE"
  .type "$GLOBALRESPONSE", @object
  .size "$GLOBALRESPONSE", 4
  .set "$GLOBALRESPONSE", veldrin_automatic_data_segment + 76
)");

std::span<const uint8_t> CalendarRecordFieldList() {
  return std::span<const uint8_t>(AutomaticDataSegment).subspan(kFieldListOffset, kFieldList.size());
}

}  // namespace veldrin
