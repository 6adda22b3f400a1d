#pragma once
// The library's exported data block, seen from inside the library.
#include <cstdint>
#include <span>

namespace veldrin {

constexpr size_t kExportedBlockSize = 66;
constexpr size_t kCalendarRecordSize = 124;

// The field list (46 bytes at offset 20 of the exported data block) of the
// record that CALENDAR binds to its window.
std::span<const uint8_t> CalendarRecordFieldList();

}  // namespace veldrin
