// What the system loader would be handed is checked first: headers that
// point anywhere, sizes that overflow, files of any length, dynamic entries
// that the loader follows before any code of the library runs.
#include "runtime/loader/elf_check.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "runtime/base/hex.h"
#include "tests/support/elf_image.h"

namespace {

using veldrin_test::ElfImage;

// Runs CheckSharedObject on whole, cut and damaged ELF images and compares its verdict, and the
// reason it gives, with what is expected. The builder functions take a fresh copy of the built
// library's bytes and change one program header, dynamic entry or ELF header field when the test
// asks for the image. Check then writes the image to a temporary file and judges it both there and
// in memory, so the two forms of the check are held to one answer. Some expected reasons are put
// together from the built library's own headers, which must be read before the table that uses
// them.
class ElfFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "veldrin-elf-XXXXXX").string();
    ASSERT_GE(::mkstemp(pattern.data()), 0);
    // mkstemp has written the real name over the X's in pattern, so the path can be taken only
    // after the call.
    path_ = pattern;
  }
  void TearDown() override { std::filesystem::remove(path_); }

  // The file's check and the in-memory one must agree.
  cwrun::Status Check(const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on file
    // before the check opens it. Truncating matters when one test checks several images: a short
    // one must not keep the tail of a longer one before it.
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
    cwrun::Status fromFile = cwrun::CheckSharedObject(path_);
    const cwrun::Status fromBytes =
        cwrun::CheckSharedObject(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(fromFile.Ok(), fromBytes.Ok());
    // Reasons are compared only when both refuse; a split verdict is already reported by the line
    // above.
    if (!fromFile && !fromBytes) {
      EXPECT_EQ(fromFile.Reason(), fromBytes.Reason());
    }
    return fromFile;
  }
  std::string path_;
};

const std::string& Library() {
  // Built on the first call and kept for the whole run, so the tests can hold references to it and
  // the builders copy from the same bytes.
  static const std::string bytes = ElfImage::Library().Bytes();
  return bytes;
}

// The baseline for the damaged images: as the unchanged library passes, a refusal elsewhere comes
// from the change made to it. The second Check runs only on failure, to print the reason.
TEST_F(ElfFile, TheBuiltLibraryIsWhole) { EXPECT_TRUE(Check(Library())) << Check(Library()).Reason(); }

TEST_F(ElfFile, RefusesEveryCutInsideItsSegments) {
  const std::string& library = Library();
  const uint64_t end = ElfImage::Library().LoadedEnd();
  // Starts with the empty file and stops before end, as a file of exactly that length is whole.
  for (size_t size = 0; size < end; size += 0x100) {
    const cwrun::Status checked = Check(library.substr(0, size));
    EXPECT_FALSE(checked) << size << " bytes passed";
  }
}

TEST_F(ElfFile, ALibraryEndingWhereItsLastSegmentEndsIsWhole) {
  const uint64_t end = ElfImage::Library().LoadedEnd();
  // The boundary from both sides: with one byte missing the last segment is cut, while at end
  // itself nothing that gets loaded is missing. Whatever the library holds after that point is not
  // required.
  const cwrun::Status short1 = Check(Library().substr(0, end - 1));
  ASSERT_FALSE(short1) << "one byte short passed";
  EXPECT_NE(short1.Reason().find("the file is truncated"), std::string::npos) << short1.Reason();
  const cwrun::Status whole = Check(Library().substr(0, end));
  EXPECT_TRUE(whole) << whole.Reason();
}

using MakeBytes = std::function<std::string()>;

struct Damaged {
  const char* name;
  // A function rather than the bytes, so that an image is made when its case runs and not while
  // the table is set up.
  MakeBytes bytes;
  std::string reason;
};

MakeBytes ElfHeader(std::function<void(Elf64_Ehdr&)> change) {
  // Captures by copy, because the returned function runs long after this call and its parameter
  // are gone.
  return [=] { return ElfImage(Library()).ChangeElfHeader(change).Bytes(); };
}
// The first program header of `type` (the nth).
MakeBytes Program(uint32_t type, std::function<void(Elf64_Phdr&)> change, int nth = 0) {
  // nth counts from 0 among the headers of that type, so 1 is the second loadable segment.
  return [=] { return ElfImage(Library()).ChangeProgramHeader(type, change, nth).Bytes(); };
}
// The first dynamic entry with `tag` given `value`.
MakeBytes Entry(int64_t tag, uint64_t value) {
  // d_val and d_ptr share one union, so this sets addresses as well as sizes and string offsets.
  return [=] { return ElfImage(Library()).ChangeDynamic(tag, [=](Elf64_Dyn& d) { d.d_un.d_val = value; }).Bytes(); };
}

// Outside the library's segments, yet low enough that adding a table's size does not wrap: these
// cases test the range, not the overflow.
constexpr uint64_t kFarAddress = 0x7FF000000000;
// The largest 64-bit value. kAll - 8 is 0xFFFFFFFFFFFFFFF7, and adding 9 or more to it wraps round
// to 0 or just above, which a plain offset + size comparison would let through.
constexpr uint64_t kAll = ~uint64_t{0};
#if defined(__aarch64__)
// Relocation type numbers belong to one machine, so the copy type must be that of the machine the
// library was built for.
constexpr uint32_t kCopy = R_AARCH64_COPY;
#else
constexpr uint32_t kCopy = R_X86_64_COPY;
#endif

// Where the built library has its dynamic section and its read-only range.
const Elf64_Phdr kDynamic = ElfImage::Library().ProgramHeader(PT_DYNAMIC);
// Like kDynamic, defined above kDamaged because objects in one source file are initialised in
// order, and the table's reasons print these addresses and sizes.
const Elf64_Phdr kReadOnly = ElfImage::Library().ProgramHeader(PT_GNU_RELRO);
const int kLastLoad = ElfImage::Library().Count(PT_LOAD) - 1;

// Each reason is a part of the message, enough to tell which rule refused the image. Numbers in
// them follow from the change: 0xFFFF program headers of 56 bytes are 0x37FFC8 bytes, starting at
// 0x40 right after the ELF header. The order of the checks shows too: a p_filesz of kAll also
// exceeds p_memsz, but the end of the file is what gets reported.
const Damaged kDamaged[] = {
    {"empty file", [] { return std::string(); }, "too short for an ELF header (0x0 bytes)"},
    {"text", [] { return std::string(100, 'x'); }, "it is not an ELF file"},
    {"program headers past the end", ElfHeader([](Elf64_Ehdr& h) { h.e_phoff = kAll - 8; }),
     "bytes at offset 0xFFFFFFFFFFFFFFF7) reach past the end of the file"},
    {"too many program headers", ElfHeader([](Elf64_Ehdr& h) { h.e_phnum = 0xFFFF; }),
     "program headers (0x37FFC8 bytes at offset 0x40) reach past the end of the file"},
    {"no program headers", ElfHeader([](Elf64_Ehdr& h) { h.e_phnum = 0; }), "it has no program headers"},
    {"odd program header size", ElfHeader([](Elf64_Ehdr& h) { h.e_phentsize = 32; }), "no program headers"},
    {"program", ElfHeader([](Elf64_Ehdr& h) { h.e_type = ET_EXEC; }), "it is not a shared object"},
    {"other machine", ElfHeader([](Elf64_Ehdr& h) { h.e_machine = EM_ARM; }), "built for another machine"},
    {"segment offset that overflows", Program(PT_LOAD, [](Elf64_Phdr& p) { p.p_offset = kAll - 4; }),
     "bytes at offset 0xFFFFFFFFFFFFFFFB) reaches past the end of the file"},
    {"segment size that overflows", Program(PT_LOAD, [](Elf64_Phdr& p) { p.p_filesz = kAll; }),
     "a loadable segment (0xFFFFFFFFFFFFFFFF bytes at offset 0x0) reaches past the end of the file"},
    {"segment with more file bytes than memory", Program(PT_LOAD, [](Elf64_Phdr& p) { p.p_memsz = 1; }),
     "more bytes in the file"},
    {"segment at the end of the address space", Program(PT_LOAD, [](Elf64_Phdr& p) { p.p_vaddr = kAll - 0xFFF; }, kLastLoad),
     "lies past the address"},
    {"segments out of order", Program(PT_LOAD, [](Elf64_Phdr& p) { p.p_vaddr = 0x1000; }, 1),
     "overlap or are out of order"},
    {"dynamic section far away", Program(PT_DYNAMIC, [](Elf64_Phdr& p) { p.p_vaddr = kFarAddress; }),
     "its dynamic section (" + cwrun::Hex(kDynamic.p_memsz) +
         " bytes at address 0x7FF000000000) lies outside its loaded segments"},
    {"dynamic section past the end of the file", Program(PT_DYNAMIC, [](Elf64_Phdr& p) { p.p_offset = kAll - 0xFFF; }),
     "its dynamic section (" + cwrun::Hex(kDynamic.p_filesz) +
         " bytes at offset 0xFFFFFFFFFFFFF000) reaches past the end of the file"},
    {"no dynamic section", Program(PT_DYNAMIC, [](Elf64_Phdr& p) { p.p_type = PT_NULL; }), "it has no dynamic section"},
    {"dynamic section of 0xFF bytes", [] { return ElfImage(Library()).FillDynamic('\xFF').Bytes(); },
     "its dynamic section (" + cwrun::Hex(kDynamic.p_filesz) + " bytes at address " + cwrun::Hex(kDynamic.p_vaddr) +
         ") has no end entry"},
    {"needed library's name far past its strings", Entry(DT_NEEDED, 0xFFFFFFFF),
     "its DT_NEEDED string offset 0xFFFFFFFF lies past its string table"},
    {"library name past its strings", Entry(DT_SONAME, 0x100000),
     "its DT_SONAME string offset 0x100000 lies past its string table"},
    {"search path past its strings", Entry(DT_RUNPATH, 0x100000), "its DT_RUNPATH string offset 0x100000"},
    {"string table far away", Entry(DT_STRTAB, kFarAddress),
     "at address 0x7FF000000000) lies outside its loaded segments"},
    {"string table longer than its segment", Entry(DT_STRSZ, kAll),
     "its string table (0xFFFFFFFFFFFFFFFF bytes at address"},
    {"read-only range of 2^40 bytes", Program(PT_GNU_RELRO, [](Elf64_Phdr& p) { p.p_memsz = uint64_t{1} << 40; }),
     "its read-only-after-relocation range (0x10000000000 bytes at address " + cwrun::Hex(kReadOnly.p_vaddr) +
         ") lies outside its loaded segments"},
    {"symbol table far away", Entry(DT_SYMTAB, kFarAddress), "its symbol table"},
    {"hash table far away", Entry(DT_GNU_HASH, kFarAddress),
     "its GNU hash table (0x10 bytes at address 0x7FF000000000) lies outside its loaded segments"},
    {"relocations far away", Entry(DT_RELA, kFarAddress), "its relocations ("},
    {"relocations longer than the file", Entry(DT_RELASZ, 0x7FFFFFFFFFFFFFF8), "its relocations ("},
    {"relocation writing far away",
     [] {
       return ElfImage(Library()).ChangeFirstRelocation([](Elf64_Rela& r) { r.r_offset = kFarAddress; }).Bytes();
     },
     "writes at address 0x7FF000000000, outside its writable segments"},
    {"relocation writing into the code",
     [] { return ElfImage(Library()).ChangeFirstRelocation([](Elf64_Rela& r) { r.r_offset = 0x100; }).Bytes(); },
     "writes at address 0x100, outside its writable segments"},
    {"copy relocation",
     [] {
       // Keeps the symbol index in the upper half of r_info and replaces only the type in the
       // lower half.
       return ElfImage(Library())
           .ChangeFirstRelocation([](Elf64_Rela& r) { r.r_info = ELF64_R_INFO(ELF64_R_SYM(r.r_info), kCopy); })
           .Bytes();
     },
     "is a copy relocation at address"},
    {"needed versions far away", Entry(DT_VERNEED, kFarAddress), "its needed versions"},
    {"start function outside the code", Entry(DT_INIT, 0x10), "its DT_INIT function at address 0x10 lies outside its code"},
};

TEST_F(ElfFile, RefusesHeadersAndEntriesThatPointAnywhere) {
  for (const Damaged& c : kDamaged) {
    const cwrun::Status checked = Check(c.bytes());
    // Stops the table at the first image that passes, whereas a wrong reason is reported and the
    // remaining cases still run.
    ASSERT_FALSE(checked) << c.name;
    EXPECT_NE(checked.Reason().find(c.reason), std::string::npos) << c.name << ": " << checked.Reason();
  }
}

// A string table of 300 MiB in a file that long (sparse): refused before it is read.
TEST_F(ElfFile, ReadsNoTableLargerThanItsLimit) {
  // 300 MiB is 0x12C00000, above the limit of 0x10000000 (256 MiB) that the message names.
  constexpr uint64_t kLength = uint64_t{300} << 20;
  ElfImage image(Library());
  const int lastLoad = image.Count(PT_LOAD) - 1;
  const Elf64_Phdr last = image.ProgramHeader(PT_LOAD, lastLoad);
  // Both sizes grow together; a larger p_filesz alone would be refused for having more bytes in
  // the file than in memory.
  image.ChangeProgramHeader(PT_LOAD, [&](Elf64_Phdr& p) { p.p_filesz = p.p_memsz = kLength; }, lastLoad);
  // The table starts where the last segment starts and is as long, so it lies inside a loaded
  // segment and only its size is left to refuse.
  image.ChangeDynamic(DT_STRTAB, [&](Elf64_Dyn& d) { d.d_un.d_ptr = last.p_vaddr; });
  image.ChangeDynamic(DT_STRSZ, [&](Elf64_Dyn& d) { d.d_un.d_val = kLength; });
  {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << image.Bytes();
  }
  // Extends the file to the segment's new end without writing the bytes; otherwise it would be
  // refused as truncated before its tables matter.
  std::filesystem::resize_file(path_, last.p_offset + kLength);
  // Called directly, since Check would write the file anew and need all 300 MiB in memory.
  const cwrun::Status checked = cwrun::CheckSharedObject(path_);
  ASSERT_FALSE(checked);
  EXPECT_NE(checked.Reason().find("its string table (0x12C00000 entries) is larger than the check reads (0x10000000 bytes)"),
            std::string::npos)
      << checked.Reason();
}

// /dev/null can be opened and reads as empty, so its reason shows that the kind of file is tested
// before the length.
TEST(SharedObject, RefusesWhatIsNoFile) {
  EXPECT_EQ(cwrun::CheckSharedObject("/nonexistent/lib.so").Reason(), "No such file or directory");
  EXPECT_EQ(cwrun::CheckSharedObject("/").Reason(), "it is a directory");
  EXPECT_EQ(cwrun::CheckSharedObject("/dev/null").Reason(), "it is not a regular file");
}

}  // namespace
