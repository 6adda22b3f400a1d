/*
 * Clears a record in two passes. ReadFieldList decodes the whole field list into extents and
 * checks each one against the record's size; only then does ClearRecord write, so a refused list
 * leaves the record untouched. ReadType decodes the type part of a field and calls itself for the
 * element of an array. Bytes that no field covers keep their values.
 */
#include "runtime/services/record.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/base/byte_cursor.h"

namespace cwrun {
namespace {

constexpr uint8_t kBlank = ' ';
constexpr uint32_t kNumberSize = 4;

enum class FieldKind : uint8_t { kNumber, kText };

// One field as it is cleared: `count` elements of `elementSize` bytes each,
// starting at `offset`.
struct FieldExtent {
  FieldKind kind;
  uint32_t offset;
  uint32_t elementSize;
  uint32_t count;
};

std::string At(size_t position) { return " at byte " + std::to_string(position); }

// A field's type: a number, a text with its length, or (when allowed) an
// array of one of those.
Result<FieldExtent> ReadType(ByteCursor& cursor, bool arrayAllowed) {
  // Taken before the type byte is read, so that messages point at the start of the type.
  const size_t position = cursor.Position();
  const uint8_t code = cursor.NextU8();
  if (!cursor.Ok()) return Failure("the field list ends inside a field" + At(position));
  switch (code) {
    case kFieldNumber:
      // The offset 0 is a placeholder in each extent made here; ReadFieldList fills in the real
      // one.
      return FieldExtent{FieldKind::kNumber, 0, kNumberSize, 1};
    case kFieldText: {
      const uint16_t length = cursor.NextU16();
      const uint8_t pad = cursor.NextU8();
      if (!cursor.Ok()) return Failure("the field list ends inside a text field" + At(position));
      if (pad != 0x00) return Failure("a text field's length is not followed by 0x00" + At(position));
      return FieldExtent{FieldKind::kText, 0, length, 1};
    }
    case kFieldArray: {
      if (!arrayAllowed) return Failure("an array of arrays is not supported" + At(position));
      const uint16_t count = cursor.NextU16();
      if (!cursor.Ok()) return Failure("the field list ends inside an array field" + At(position));
      // Passing false limits the recursion to one level, whatever the list contains.
      auto element = ReadType(cursor, false);
      if (!element) return element;
      // Replaces the element's own count of 1: an array of 3 texts of length 5 becomes one extent
      // of 3 * 5 = 15 bytes.
      element.Value().count = count;
      return element;
    }
    default:
      return Failure("unknown field type " + std::to_string(code) + At(position));
  }
}

Result<std::vector<FieldExtent>> ReadFieldList(std::span<const uint8_t> fieldList, size_t recordSize) {
  ByteCursor cursor(fieldList);
  if (cursor.NextU8() != kFieldOpenRecord || !cursor.Ok()) return Failure("the field list does not open a record");
  std::vector<FieldExtent> fields;
  for (;;) {
    const size_t position = cursor.Position();
    const uint8_t code = cursor.NextU8();
    // Asked before the code is looked at, so that running out of bytes is never taken for an end
    // byte.
    if (!cursor.Ok()) return Failure("the field list has no end byte");
    if (code == kFieldEnd) return fields;
    if (code != kFieldEntry) return Failure("unknown field code " + std::to_string(code) + At(position));
    const uint16_t offset = cursor.NextU16();
    const uint8_t pad = cursor.NextU8();
    if (!cursor.Ok()) return Failure("the field list ends inside a field" + At(position));
    if (pad != 0x00) return Failure("a field's offset is not followed by 0x00" + At(position));
    auto field = ReadType(cursor, true);
    if (!field) return Failure(field.Reason());
    field.Value().offset = offset;
    // At most 65535 * 65535 + 65535 bytes: no overflow in 64 bits.
    const uint64_t end = uint64_t{offset} + uint64_t{field.Value().elementSize} * field.Value().count;
    // A field may end exactly at the record's end: a number at offset 4 ends at 8 and fits a
    // record of 8 bytes. ClearRecord relies on this check for its iterators.
    if (end > recordSize)
      return Failure("the field" + At(position) + " reaches byte " + std::to_string(end) + " of a record of " +
                     std::to_string(recordSize) + " bytes");
    fields.push_back(field.Value());
  }
}

}  // namespace

Status ClearRecord(std::span<uint8_t> record, std::span<const uint8_t> fieldList) {
  auto fields = ReadFieldList(fieldList, record.size());
  if (!fields) return Failure(fields.Reason());
  for (const FieldExtent& field : fields.Value()) {
    const auto first = record.begin() + field.offset;
    // The cast comes before the multiplication so that the product is not computed in 32 bits,
    // which 65535 * 65535 nearly fills.
    const auto last = first + static_cast<ptrdiff_t>(field.elementSize) * field.count;
    std::fill(first, last, field.kind == FieldKind::kNumber ? uint8_t{0} : kBlank);
  }
  return Success();
}

}  // namespace cwrun
