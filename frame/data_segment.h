#pragma once
// The library's automatic data segment and its read-only segment, byte for
// byte, with the places where the loader writes selectors.
#include <array>
#include <cstdint>

#include "frame/exported_data.h"
#include "runtime/loader/module_header.h"

namespace veldrin {

constexpr uint16_t kRegistrationRecordOffset = 18;
constexpr uint16_t kRegistrationRecordSize = 42;
// Two bytes after the record keep the exported values 4-byte aligned for
// hosts that read them as int32_t.
constexpr uint16_t kExportedBlockOffset = 62;
constexpr uint16_t kGlobalRequestOffset = kExportedBlockOffset + 10;
constexpr uint16_t kGlobalResponseOffset = kExportedBlockOffset + 14;
constexpr uint16_t kFieldListOffset = kExportedBlockOffset + 20;
constexpr uint16_t kLocalHeapSize = 1024;
constexpr uint16_t kLocalHeapOffset = kExportedBlockOffset + kExportedBlockSize;
constexpr uint16_t kDataSegmentSize = kLocalHeapOffset + kLocalHeapSize;

// The module-initialiser list: 0x0000, one entry {0x1234, 0x05, far pointer
// to the initialiser}, 0xFFFF.
constexpr uint16_t kInitialiserListSize = 11;
constexpr uint16_t kInitialiserEntryOffset = 2;
constexpr uint16_t kInitialiserPointerOffset = 5;
constexpr uint16_t kInitialiserEndOffset = 9;

constexpr uint16_t kInitialiserCodeEntry = 0;

// Every far pointer of the two segments; their selector words are the loader's.
inline constexpr std::array<cwrun::SegmentFixup, 10> kSegmentFixups = {{
    {cwrun::kDataSegment, kRegistrationRecordOffset + 4, cwrun::kReadOnlySegment},
    {cwrun::kDataSegment, kRegistrationRecordOffset + 8, cwrun::kReadOnlySegment},
    {cwrun::kDataSegment, kRegistrationRecordOffset + 12, cwrun::kReadOnlySegment},
    {cwrun::kDataSegment, kRegistrationRecordOffset + 18, cwrun::kDataSegment},
    {cwrun::kDataSegment, kRegistrationRecordOffset + 22, cwrun::kDataSegment},
    {cwrun::kDataSegment, kRegistrationRecordOffset + 26, cwrun::kDataSegment},
    {cwrun::kDataSegment, kRegistrationRecordOffset + 30, cwrun::kDataSegment},
    {cwrun::kDataSegment, kRegistrationRecordOffset + 34, cwrun::kDataSegment},
    {cwrun::kDataSegment, kRegistrationRecordOffset + 38, cwrun::kDataSegment},
    {cwrun::kReadOnlySegment, kInitialiserPointerOffset, cwrun::kCodeEntry + kInitialiserCodeEntry},
}};

// The segments themselves. $GLOBALREQUEST and $GLOBALRESPONSE are symbols
// inside AutomaticDataSegment, not copies.
extern std::array<uint8_t, kDataSegmentSize> AutomaticDataSegment __asm__("veldrin_automatic_data_segment");
extern std::array<uint8_t, kInitialiserListSize> ReadOnlySegment;

}  // namespace veldrin
