// What the system loader would be handed is checked first: headers that
// point anywhere, sizes that overflow, files of any length.
#include "runtime/loader/elf_check.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

std::string Library() {
  std::ifstream file(VELDRIN_LIBRARY_PATH, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each test has one file of its own, which Check fills anew for every variant of the library's
// bytes.
class ElfFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "veldrin-elf-XXXXXX").string();
    ASSERT_GE(::mkstemp(pattern.data()), 0);
    path_ = pattern;
  }
  void TearDown() override { std::filesystem::remove(path_); }

  cwrun::Status Check(const std::string& bytes) {
    // The unnamed stream is closed at the end of this statement, so all bytes are in the file
    // before it is checked. Truncating keeps a shorter case from inheriting the tail of a longer
    // one.
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
    return cwrun::CheckSharedObject(path_);
  }
  std::string path_;
};

// Changes one header inside a copy of the bytes. It is copied out and back with memcpy because the
// offset need not be aligned for Header. The caller must make sure that a whole header lies at
// that offset.
template <class Header>
std::string WithHeader(std::string bytes, size_t at, const std::function<void(Header&)>& change) {
  Header header;
  std::memcpy(&header, bytes.data() + at, sizeof header);
  change(header);
  std::memcpy(bytes.data() + at, &header, sizeof header);
  return bytes;
}

std::string WithElfHeader(const std::function<void(Elf64_Ehdr&)>& change) {
  return WithHeader<Elf64_Ehdr>(Library(), 0, change);
}

// The first loadable segment's program header changed.
std::string WithFirstLoad(const std::function<void(Elf64_Phdr&)>& change) {
  const std::string bytes = Library();
  Elf64_Ehdr header;
  std::memcpy(&header, bytes.data(), sizeof header);
  for (size_t i = 0; i < header.e_phnum; ++i) {
    const size_t at = header.e_phoff + i * sizeof(Elf64_Phdr);
    Elf64_Phdr segment;
    std::memcpy(&segment, bytes.data() + at, sizeof segment);
    if (segment.p_type == PT_LOAD) return WithHeader<Elf64_Phdr>(bytes, at, change);
  }
  // Without a loadable segment the library comes back unchanged; it then passes the check, and the
  // case that wanted a refusal fails visibly.
  return bytes;
}

// The baseline for the tests below: as the untouched library passes, a refusal there comes from
// the change made.
TEST_F(ElfFile, TheBuiltLibraryIsWhole) { EXPECT_TRUE(Check(Library())); }

TEST_F(ElfFile, RefusesEveryCutInsideItsSegments) {
  const std::string library = Library();
  // Tries a cut every 256 bytes, starting with the empty file. The bound has to stay within the
  // segments' bytes in the file, since a cut behind them takes nothing from a segment.
  for (size_t size = 0; size < 0xE000 && size < library.size(); size += 0x100) {
    const cwrun::Status checked = Check(library.substr(0, size));
    EXPECT_FALSE(checked) << size << " bytes passed";
  }
}

TEST_F(ElfFile, RefusesHeadersThatPointOutsideTheFile) {
  // The huge values are chosen to wrap round: an offset of 2^64 - 9 plus one 56-byte program
  // header gives 47, which a plain "offset + size <= file size" would accept. 0xFFFF headers need
  // 3669960 bytes, more than the library is expected to have. The 100 letters are longer than the
  // 64-byte ELF header, so they get past the length check and fail on their contents.
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty file", "", "too short for an ELF header (0 bytes)"},
      {"text", std::string(100, 'x'), "it is not an ELF file"},
      {"program headers past the end", WithElfHeader([](Elf64_Ehdr& h) { h.e_phoff = ~uint64_t{0} - 8; }),
       "program headers end past the end of the file"},
      {"too many program headers", WithElfHeader([](Elf64_Ehdr& h) { h.e_phnum = 0xFFFF; }),
       "program headers end past the end of the file"},
      {"no program headers", WithElfHeader([](Elf64_Ehdr& h) { h.e_phnum = 0; }), "it has no program headers"},
      {"odd program header size", WithElfHeader([](Elf64_Ehdr& h) { h.e_phentsize = 32; }), "no program headers"},
      {"segment offset that overflows", WithFirstLoad([](Elf64_Phdr& p) { p.p_offset = ~uint64_t{0} - 4; }),
       "reaches past the end of the file"},
      {"segment size that overflows", WithFirstLoad([](Elf64_Phdr& p) { p.p_filesz = ~uint64_t{0}; }),
       "reaches past the end of the file"},
      {"program", WithElfHeader([](Elf64_Ehdr& h) { h.e_type = ET_EXEC; }), "it is not a shared object"},
      {"other machine", WithElfHeader([](Elf64_Ehdr& h) { h.e_machine = EM_ARM; }), "built for another machine"},
  };
  for (const auto& c : cases) {
    const cwrun::Status checked = Check(c.bytes);
    ASSERT_FALSE(checked) << c.name;
    // Only a part of the reason is compared, so a case need not spell out details such as which
    // segment is meant.
    EXPECT_NE(checked.Reason().find(c.reason), std::string::npos) << c.name << ": " << checked.Reason();
  }
}

// These paths need no file made for them, so the fixture is not used. The first reason is the
// system's own text for ENOENT.
TEST(SharedObject, RefusesWhatIsNoFile) {
  EXPECT_EQ(cwrun::CheckSharedObject("/nonexistent/lib.so").Reason(), "No such file or directory");
  EXPECT_EQ(cwrun::CheckSharedObject("/").Reason(), "it is a directory");
  EXPECT_EQ(cwrun::CheckSharedObject("/dev/null").Reason(), "it is not a regular file");
}

}  // namespace
