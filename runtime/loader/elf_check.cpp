/*
 * Compares what a file's ELF headers promise with the bytes the file really has, using plain reads
 * and no mapping. CheckSharedObject opens the file, turns away what is not a regular file and
 * closes the descriptor on each path after the open. CheckHeaders does the rest in a fixed order,
 * because each read relies on the tests before it: first the header, then the place of the program
 * header table, then the segments it lists.
 */
#include "runtime/loader/elf_check.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "runtime/base/hex.h"

namespace cwrun {
namespace {

#if defined(__x86_64__)
constexpr uint16_t kThisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kThisMachine = EM_AARCH64;
#elif defined(__riscv)
constexpr uint16_t kThisMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr uint16_t kThisMachine = EM_PPC64;
#elif defined(__s390x__)
constexpr uint16_t kThisMachine = EM_S390;
#else
#error "no ELF machine number for this processor"
#endif
static_assert(sizeof(void*) == 8, "the check reads 64-bit ELF files");

// Some of these processors run in either byte order, so the order comes from the compiler and not
// from the machine number.
constexpr unsigned char kThisData =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// Reads exactly `size` bytes or fails. pread may give fewer than asked or be interrupted, so it is
// repeated from where it stopped; 0 means the file ended too early.
bool ReadAt(int descriptor, void* into, size_t size, uint64_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(descriptor, static_cast<char*>(into) + done, size - done,
                                static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

// [offset, offset + size) inside a file of fileSize bytes, without overflow.
bool Inside(uint64_t offset, uint64_t size, uint64_t fileSize) {
  // For a file of 100 bytes, offset 90 and size 20 fail because 20 > 10, while offset 100 with
  // size 0 passes.
  return offset <= fileSize && size <= fileSize - offset;
}

Status CheckHeaders(int descriptor, uint64_t fileSize) {
  Elf64_Ehdr header{};
  if (fileSize < sizeof header || !ReadAt(descriptor, &header, sizeof header, 0))
    return Failure("it is too short for an ELF header (" + std::to_string(fileSize) + " bytes)");
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return Failure("it is not an ELF file");
  if (header.e_ident[EI_CLASS] != ELFCLASS64) return Failure("it is not a 64-bit ELF file");
  if (header.e_ident[EI_DATA] != kThisData) return Failure("its byte order is not this machine's");
  if (header.e_machine != kThisMachine)
    return Failure("it is built for another machine (ELF machine " + std::to_string(header.e_machine) + ")");
  if (header.e_type != ET_DYN) return Failure("it is not a shared object");
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0)
    return Failure("it has no program headers");
  // The count has 16 bits, so the table is at most 65535 * 56 = 3669960 bytes. Its place is
  // checked before the vector is allocated. The entry size was compared above because the table is
  // read straight into Elf64_Phdr.
  const uint64_t tableSize = uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
  if (!Inside(header.e_phoff, tableSize, fileSize))
    return Failure("its program headers end past the end of the file (" + std::to_string(fileSize) + " bytes)");

  std::vector<Elf64_Phdr> programHeaders(header.e_phnum);
  if (!ReadAt(descriptor, programHeaders.data(), tableSize, header.e_phoff))
    return Failure("its program headers cannot be read");
  for (const Elf64_Phdr& segment : programHeaders) {
    if (segment.p_type != PT_LOAD) continue;
    // Only the bytes in the file count. A segment may be larger in memory, where the rest is
    // filled with zeros.
    if (!Inside(segment.p_offset, segment.p_filesz, fileSize))
      return Failure("a loadable segment (bytes " + Hex(segment.p_offset) + ".." +
                     Hex(segment.p_offset + segment.p_filesz) + ") reaches past the end of the file (" +
                     Hex(fileSize) + " bytes); the file is truncated");
  }
  return Success();
}

}  // namespace

Status CheckSharedObject(const std::string& path) {
  // The kind of file is known only after fstat, so the open itself must not wait for a writer on a
  // pipe or take a terminal as the controlling one.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) return Failure(std::strerror(errno));
  struct stat info {};
  Status result = Success();
  if (::fstat(descriptor, &info) != 0) {
    // errno is turned into text before close can change it.
    result = Failure(std::strerror(errno));
  } else if (!S_ISREG(info.st_mode)) {
    result = Failure(S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file");
  } else {
    result = CheckHeaders(descriptor, static_cast<uint64_t>(info.st_size));
  }
  ::close(descriptor);
  return result;
}

}  // namespace cwrun
