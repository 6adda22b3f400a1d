#pragma once
// Field lists: the byte code that describes a record, and ClearRecord.
//   0x16 opens a record; each field is 0x18, offset (16 bits LE), 0x00, type:
//   0x06 signed 32-bit; 0x12, length (16 bits), 0x00 text; 0x17, count (16 bits),
//   element type: array. A 0x00 byte ends the list.
#include <cstdint>
#include <span>

#include "runtime/base/result.h"

namespace cwrun {

constexpr uint8_t kFieldOpenRecord = 0x16;
constexpr uint8_t kFieldEntry = 0x18;
constexpr uint8_t kFieldNumber = 0x06;
constexpr uint8_t kFieldText = 0x12;
constexpr uint8_t kFieldArray = 0x17;
constexpr uint8_t kFieldEnd = 0x00;

// Numbers to 0, texts to blanks, arrays element by element. A malformed list,
// or one that reaches past the record, is refused before anything is written.
Status ClearRecord(std::span<uint8_t> record, std::span<const uint8_t> fieldList);

}  // namespace cwrun
