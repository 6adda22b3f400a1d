#pragma once
// The registration record a library hands RegisterModule, and the
// module-initialiser list it points to: one layout for the library that
// writes them and the runtime that reads them. A far pointer is stored as its
// offset word, then its selector word.
#include <array>
#include <cstdint>
#include <vector>

#include "runtime/base/result.h"
#include "runtime/loader/module_header.h"
#include "runtime/loader/selectors.h"

namespace cwrun::registration {

constexpr uint16_t kFarPointerSize = 4;

constexpr uint16_t kRecordSize = 42;
constexpr uint16_t kFirstEntryAt = 4;       // the list's first entry
constexpr uint16_t kFirstEntryAgainAt = 8;  // the same pointer again
constexpr uint16_t kEndMarkerAt = 12;       // the list's end marker

// The far pointers into the library's exported data block: where each lies in
// the record and which offset of the block it names.
struct BlockPointer {
  uint16_t at;
  uint16_t blockOffset;
};
constexpr std::array<BlockPointer, 6> kBlockPointers = {{{18, 2}, {22, 4}, {26, 4}, {30, 8}, {34, 10}, {38, 18}}};
static_assert(kBlockPointers.back().at + kFarPointerSize == kRecordSize);

// The initialiser list: a lead word, entries of {tag word, kind byte, far
// pointer to the initialiser}, then the end marker.
constexpr uint16_t kListLead = 0x0000;
constexpr uint16_t kListLeadSize = 2;
constexpr uint16_t kEntryTag = 0x1234;
constexpr uint8_t kEntryKind = 0x05;
constexpr uint16_t kEntryKindAt = 2;     // within an entry
constexpr uint16_t kEntryPointerAt = 3;  // within an entry
constexpr uint16_t kEntrySize = kEntryPointerAt + kFarPointerSize;
constexpr uint16_t kEndMarker = 0xFFFF;
constexpr uint16_t kEndMarkerSize = 2;

constexpr uint16_t ListSize(uint16_t entryCount) {
  return kListLeadSize + entryCount * kEntrySize + kEndMarkerSize;
}
constexpr uint16_t EntryOffset(uint16_t index) { return kListLeadSize + index * kEntrySize; }
constexpr uint16_t EndMarkerOffset(uint16_t entryCount) { return EntryOffset(entryCount); }

// Follows the record's pointers to the initialiser list and gives the
// initialisers it names, in order, or why the record or list is malformed.
Result<std::vector<ModuleInitialiserFunction>> ReadRegistration(FarPointer record);

}  // namespace cwrun::registration
