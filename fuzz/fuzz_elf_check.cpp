// The library check on fuzzed files. An input that starts as an ELF file is
// checked as it stands; any other input is a list of changes to the real
// built library (a field of its ELF header, of a program header or of a
// dynamic entry set to a value, or the file cut), so that the fuzzer spends
// its time on what the system loader reads. Every refusal has a reason of one
// printable line; the sanitizers catch any read outside the file.
#include <elf.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "runtime/loader/elf_check.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_elf_check: %s\n", what);
    std::abort();
  }
}

template <class T>
T ReadAt(const std::vector<uint8_t>& bytes, size_t at) {
  T value{};
  if (at <= bytes.size() && sizeof value <= bytes.size() - at) std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// The built library up to the end of its last loadable segment: what the
// system loader reads of it.
const std::vector<uint8_t>& Library() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream file(VELDRIN_LIBRARY_PATH, std::ios::binary);
    std::vector<uint8_t> whole{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto header = ReadAt<Elf64_Ehdr>(whole, 0);
    uint64_t end = sizeof header;
    for (size_t i = 0; i < header.e_phnum; ++i) {
      const auto segment = ReadAt<Elf64_Phdr>(whole, header.e_phoff + i * sizeof(Elf64_Phdr));
      if (segment.p_type == PT_LOAD && segment.p_offset + segment.p_filesz <= whole.size())
        end = std::max<uint64_t>(end, segment.p_offset + segment.p_filesz);
    }
    whole.resize(end);
    Check(cwrun::CheckSharedObject(whole).Ok(), "the built library is refused");
    return whole;
  }();
  return bytes;
}

// A change: kind, index, byte within the record, and an 8-byte value.
constexpr size_t kChangeSize = 11;

void Apply(std::vector<uint8_t>& bytes, const uint8_t* change) {
  const uint8_t kind = change[0] % 4, index = change[1], at = change[2];
  uint64_t value;
  std::memcpy(&value, change + 3, sizeof value);
  const auto header = ReadAt<Elf64_Ehdr>(Library(), 0);
  size_t start = 0, length = 0;
  switch (kind) {
    case 0:
      start = 0;
      length = sizeof(Elf64_Ehdr);
      break;
    case 1:
      start = header.e_phoff + (index % header.e_phnum) * sizeof(Elf64_Phdr);
      length = sizeof(Elf64_Phdr);
      break;
    case 2:
      for (size_t i = 0; i < header.e_phnum; ++i) {
        const auto segment = ReadAt<Elf64_Phdr>(Library(), header.e_phoff + i * sizeof(Elf64_Phdr));
        if (segment.p_type != PT_DYNAMIC || segment.p_filesz < sizeof(Elf64_Dyn)) continue;
        start = segment.p_offset + (index % (segment.p_filesz / sizeof(Elf64_Dyn))) * sizeof(Elf64_Dyn);
        length = sizeof(Elf64_Dyn);
      }
      break;
    default:
      bytes.resize(std::min<uint64_t>(bytes.size(), value % (Library().size() + 1)));
      return;
  }
  const size_t offset = at % length;
  for (size_t i = 0; i < sizeof value && offset + i < length && start + offset + i < bytes.size(); ++i)
    bytes[start + offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file;
  if (size >= SELFMAG && std::memcmp(data, ELFMAG, SELFMAG) == 0) {
    file.assign(data, data + size);
  } else {
    file = Library();
    for (size_t at = 0; at + kChangeSize <= size; at += kChangeSize) Apply(file, data + at);
  }
  const cwrun::Status checked = cwrun::CheckSharedObject(file);
  if (checked) return 0;
  Check(!checked.Reason().empty(), "a refusal without a reason");
  for (unsigned char c : checked.Reason()) Check(c >= 0x20 && c < 0x7F, "a reason that is not one printable line");
  return 0;
}
