/*
 * Turns the far pointer a library hands over into a checked list of callable functions.
 * ReadRegistration goes from the record to the list and through its entries, resolving each
 * stretch of bytes before reading it, and InitialiserOf converts each entry's pointer. The first
 * mismatch ends the walk with a reason, so a caller gets the whole list in stored order or none of
 * it.
 */
#include "runtime/loader/registration_record.h"

#include "runtime/base/byte_cursor.h"

namespace cwrun::registration {
namespace {

Result<ModuleInitialiserFunction> InitialiserOf(FarPointer pointer) {
  const std::optional<Segment> segment = SegmentOf(pointer.selector);
  // A code segment's base is the function's address, so the kind must be known before the cast
  // below; a data selector would yield a pointer to bytes that are not code.
  if (!segment || segment->kind != SegmentKind::kCode) return Failure("an initialiser entry points outside code");
  if (pointer.offset != 0) return Failure("an initialiser entry points into the middle of code");
  return reinterpret_cast<ModuleInitialiserFunction>(segment->base);
}

}  // namespace

Result<std::vector<ModuleInitialiserFunction>> ReadRegistration(FarPointer record) {
  auto recordBytes = Resolve(record, kRecordSize);
  if (!recordBytes) return Failure("registration record: " + recordBytes.Reason());
  ByteCursor recordCursor(recordBytes.Value());
  const FarPointer first = ReadFarPointer(recordCursor, kFirstEntryAt);
  const FarPointer end = ReadFarPointer(recordCursor, kEndMarkerAt);
  if (ReadFarPointer(recordCursor, kFirstEntryAgainAt) != first)
    return Failure("the registration record names two different initialiser lists");
  // The lead word lies just before the first entry, so an offset below 2 would wrap round when
  // listStart is computed.
  if (end.selector != first.selector || end.offset < first.offset || first.offset < kListLeadSize)
    return Failure("the initialiser list's end marker is not after its first entry");
  const uint32_t entryBytes = end.offset - first.offset;
  if (entryBytes == 0 || entryBytes % kEntrySize != 0)
    return Failure("the initialiser list does not hold whole entries");

  // From the lead word to the end marker inclusive.
  const FarPointer listStart{static_cast<uint16_t>(first.offset - kListLeadSize), first.selector};
  // With first at offset 0x12 and end at 0x20, 14 bytes make two entries; the span runs 18 bytes
  // from 0x10, and the marker is at 16 within it.
  auto listBytes = Resolve(listStart, kListLeadSize + entryBytes + kEndMarkerSize);
  if (!listBytes) return Failure("initialiser list: " + listBytes.Reason());
  ByteCursor list(listBytes.Value());
  const auto entryCount = static_cast<uint16_t>(entryBytes / kEntrySize);
  if (list.U16(0) != kListLead) return Failure("the initialiser list does not open with 0x0000");
  if (list.U16(EndMarkerOffset(entryCount)) != kEndMarker)
    return Failure("the initialiser list's end marker is not 0xFFFF");

  std::vector<ModuleInitialiserFunction> initialisers;
  for (uint16_t index = 0; index < entryCount; ++index) {
    const size_t at = EntryOffset(index);
    if (list.U16(at) != kEntryTag || list.U8(at + kEntryKindAt) != kEntryKind)
      return Failure("an initialiser entry is not tagged 0x1234, 0x05");
    auto initialiser = InitialiserOf(ReadFarPointer(list, at + kEntryPointerAt));
    if (!initialiser) return Failure(initialiser.Reason());
    initialisers.push_back(initialiser.Value());
  }
  if (!recordCursor.Ok() || !list.Ok()) return Failure("registration: " + recordCursor.Reason() + list.Reason());
  return initialisers;
}

}  // namespace cwrun::registration
