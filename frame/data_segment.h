#pragma once
// The library's automatic data segment and its read-only segment, byte for
// byte, with the places where the loader writes selectors.
#include <array>
#include <cstdint>

#include "frame/exported_data.h"
#include "runtime/loader/module_header.h"
#include "runtime/loader/registration_record.h"

namespace veldrin {

constexpr uint16_t kRegistrationRecordOffset = 18;
constexpr uint16_t kRegistrationRecordSize = cwrun::registration::kRecordSize;
// Two bytes after the record keep the exported values 4-byte aligned for
// hosts that read them as int32_t.
constexpr uint16_t kExportedBlockOffset = 62;
static_assert(kRegistrationRecordOffset + kRegistrationRecordSize <= kExportedBlockOffset);
constexpr uint16_t kGlobalRequestOffset = kExportedBlockOffset + 10;
constexpr uint16_t kGlobalResponseOffset = kExportedBlockOffset + 14;
constexpr uint16_t kFieldListOffset = kExportedBlockOffset + 20;
constexpr uint16_t kLocalHeapSize = 1024;
constexpr uint16_t kLocalHeapOffset = kExportedBlockOffset + kExportedBlockSize;
constexpr uint16_t kDataSegmentSize = kLocalHeapOffset + kLocalHeapSize;

// The read-only segment is the module-initialiser list with its one entry.
constexpr uint16_t kInitialiserListSize = cwrun::registration::ListSize(1);
constexpr uint16_t kInitialiserEntryOffset = cwrun::registration::EntryOffset(0);
constexpr uint16_t kInitialiserPointerOffset = kInitialiserEntryOffset + cwrun::registration::kEntryPointerAt;
constexpr uint16_t kInitialiserEndOffset = cwrun::registration::EndMarkerOffset(1);

constexpr uint16_t kInitialiserCodeEntry = 0;

// Every far pointer of the two segments; their selector words are the loader's.
constexpr std::array<cwrun::SegmentFixup, 10> SegmentFixups() {
  namespace reg = cwrun::registration;
  constexpr uint16_t record = kRegistrationRecordOffset;
  std::array<cwrun::SegmentFixup, 10> fixups{{
      {cwrun::kDataSegment, record + reg::kFirstEntryAt, cwrun::kReadOnlySegment},
      {cwrun::kDataSegment, record + reg::kFirstEntryAgainAt, cwrun::kReadOnlySegment},
      {cwrun::kDataSegment, record + reg::kEndMarkerAt, cwrun::kReadOnlySegment},
  }};
  size_t next = 3;
  for (const reg::BlockPointer& pointer : reg::kBlockPointers)
    fixups[next++] = {cwrun::kDataSegment, static_cast<uint16_t>(record + pointer.at), cwrun::kDataSegment};
  fixups[next] = {cwrun::kReadOnlySegment, kInitialiserPointerOffset, cwrun::kCodeEntry + kInitialiserCodeEntry};
  return fixups;
}
inline constexpr std::array<cwrun::SegmentFixup, 10> kSegmentFixups = SegmentFixups();

// The segments themselves. $GLOBALREQUEST and $GLOBALRESPONSE are symbols
// inside AutomaticDataSegment, not copies.
extern std::array<uint8_t, kDataSegmentSize> AutomaticDataSegment __asm__("veldrin_automatic_data_segment");
extern std::array<uint8_t, kInitialiserListSize> ReadOnlySegment;

}  // namespace veldrin
