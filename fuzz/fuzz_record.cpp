// ClearRecord on a fuzzed record size and field list. The first byte is the
// record's size, the rest the field list. Guard bytes around the record catch
// any write outside it; a refused list must leave the record as it was, and an
// accepted one may only write zeros and blanks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "runtime/services/record.h"

namespace {

constexpr size_t kGuard = 64;
constexpr uint8_t kGuardByte = 0x5A;
constexpr uint8_t kFillByte = 0xA5;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_record: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t recordSize = data[0];
  std::vector<uint8_t> list(data + 1, data + size);

  std::vector<uint8_t> memory(kGuard + recordSize + kGuard, kGuardByte);
  std::memset(memory.data() + kGuard, kFillByte, recordSize);
  std::span<uint8_t> record(memory.data() + kGuard, recordSize);

  auto status = cwrun::ClearRecord(record, std::span<const uint8_t>(list.data(), list.size()));

  for (size_t i = 0; i < kGuard; ++i) {
    Check(memory[i] == kGuardByte, "ClearRecord wrote before the record");
    Check(memory[kGuard + recordSize + i] == kGuardByte, "ClearRecord wrote past the record");
  }
  for (uint8_t byte : record) {
    if (status) {
      Check(byte == kFillByte || byte == 0x00 || byte == ' ', "ClearRecord wrote something other than 0 or a blank");
    } else {
      Check(byte == kFillByte, "ClearRecord refused the list but wrote into the record");
    }
  }
  return 0;
}
