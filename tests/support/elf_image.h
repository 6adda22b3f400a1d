/*
 * Keeps an ELF file as bytes in memory and edits its structures by copying one out, handing it to
 * a callback and copying it back to the same offset. Program headers are found through the ELF
 * header, and dynamic entries through the PT_DYNAMIC header. The lookups read the bytes as already
 * changed, so in a chain of calls an earlier edit can move or hide what a later one looks for. A
 * structure that is not found or would reach past the end throws std::runtime_error.
 */
#pragma once
// The built library's bytes with one header or dynamic entry changed, for
// tests that hand damaged libraries to the check, the loader and the command.
#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tests/support/file_contents.h"

namespace veldrin_test {

class ElfImage {
 public:
  explicit ElfImage(std::string bytes) : bytes_(std::move(bytes)) {}
  // An unreadable file gives an empty image here; the first structure read from it then throws.
  static ElfImage Library() { return ElfImage(ReadWholeFile(VELDRIN_LIBRARY_PATH)); }

  const std::string& Bytes() const { return bytes_; }

  ElfImage& ChangeElfHeader(const std::function<void(Elf64_Ehdr&)>& change) { return Change<Elf64_Ehdr>(0, change); }

  // The first program header of `type` (the nth one of it).
  ElfImage& ChangeProgramHeader(uint32_t type, const std::function<void(Elf64_Phdr&)>& change, int nth = 0) {
    return Change<Elf64_Phdr>(ProgramHeaderAt(type, nth), change);
  }

  // The first dynamic entry with `tag`.
  ElfImage& ChangeDynamic(int64_t tag, const std::function<void(Elf64_Dyn&)>& change) {
    const Elf64_Phdr dynamic = ProgramHeader(PT_DYNAMIC);
    // Bounded by the segment's file size, not by a DT_NULL entry, so DT_NULL itself can be asked
    // for too.
    for (uint64_t at = dynamic.p_offset; at + sizeof(Elf64_Dyn) <= dynamic.p_offset + dynamic.p_filesz;
         at += sizeof(Elf64_Dyn)) {
      if (Read<Elf64_Dyn>(at).d_tag == tag) return Change<Elf64_Dyn>(at, change);
    }
    throw std::runtime_error("the library has no dynamic entry " + std::to_string(tag));
  }

  // The first relocation of the DT_RELA table.
  ElfImage& ChangeFirstRelocation(const std::function<void(Elf64_Rela&)>& change) {
    uint64_t address = 0;
    // Used only to read: the callback leaves the entry as it is, and the same bytes are written
    // back.
    ChangeDynamic(DT_RELA, [&](Elf64_Dyn& d) { address = d.d_un.d_ptr; });
    const Elf64_Ehdr header = Read<Elf64_Ehdr>(0);
    for (size_t i = 0; i < header.e_phnum; ++i) {
      const auto load = Read<Elf64_Phdr>(header.e_phoff + i * sizeof(Elf64_Phdr));
      // DT_RELA holds a virtual address, which must become a file offset: with p_vaddr 0x1000 and
      // p_offset 0x800, address 0x1040 lies at 0x840. The size compared is p_filesz, as memory
      // beyond it has no bytes in the file.
      if (load.p_type == PT_LOAD && address >= load.p_vaddr && address - load.p_vaddr < load.p_filesz)
        return Change<Elf64_Rela>(load.p_offset + (address - load.p_vaddr), change);
    }
    throw std::runtime_error("the library's relocations are in no segment");
  }

  // Every byte of the dynamic section set to `value`.
  ElfImage& FillDynamic(char value) {
    const Elf64_Phdr dynamic = ProgramHeader(PT_DYNAMIC);
    // Replaces as many bytes as it removes, so the offsets of everything behind stay right.
    bytes_.replace(dynamic.p_offset, dynamic.p_filesz, std::string(dynamic.p_filesz, value));
    return *this;
  }

  Elf64_Phdr ProgramHeader(uint32_t type, int nth = 0) const { return Read<Elf64_Phdr>(ProgramHeaderAt(type, nth)); }

  int Count(uint32_t type) const {
    int count = 0;
    const Elf64_Ehdr header = Read<Elf64_Ehdr>(0);
    for (size_t i = 0; i < header.e_phnum; ++i)
      count += Read<Elf64_Phdr>(header.e_phoff + i * sizeof(Elf64_Phdr)).p_type == type;
    return count;
  }

  // Where the file bytes of the last loadable segment end.
  uint64_t LoadedEnd() const {
    uint64_t end = 0;
    const Elf64_Ehdr header = Read<Elf64_Ehdr>(0);
    for (size_t i = 0; i < header.e_phnum; ++i) {
      const auto segment = Read<Elf64_Phdr>(header.e_phoff + i * sizeof(Elf64_Phdr));
      // Takes the greatest end, whatever the order of the headers; without a loadable segment the
      // result is 0.
      if (segment.p_type == PT_LOAD) end = std::max<uint64_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
  }

 private:
  size_t ProgramHeaderAt(uint32_t type, int nth) const {
    const Elf64_Ehdr header = Read<Elf64_Ehdr>(0);
    for (size_t i = 0; i < header.e_phnum; ++i) {
      const size_t at = header.e_phoff + i * sizeof(Elf64_Phdr);
      // nth counts down only on headers of the type, so 0 means the first of them.
      if (Read<Elf64_Phdr>(at).p_type == type && nth-- == 0) return at;
    }
    throw std::runtime_error("the library has no program header of type " + std::to_string(type));
  }

  template <class T>
  T Read(size_t at) const {
    // The offset is tested first, so the subtraction cannot wrap around.
    if (at > bytes_.size() || sizeof(T) > bytes_.size() - at) throw std::runtime_error("read past the image");
    T value{};
    bytes_.copy(reinterpret_cast<char*>(&value), sizeof value, at);
    return value;
  }

  template <class T>
  ElfImage& Change(size_t at, const std::function<void(T&)>& change) {
    // Read also checks the range that the copy back relies on.
    T value = Read<T>(at);
    change(value);
    std::memcpy(bytes_.data() + at, &value, sizeof value);
    return *this;
  }

  std::string bytes_;
};

}  // namespace veldrin_test
