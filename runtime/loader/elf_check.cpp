/*
 * Reads a 64-bit ELF shared object without loading it and gives, in words, the first reason why
 * its headers and tables do not fit together. The entry points for a path, a descriptor and bytes
 * in memory each supply a read function and end in Checker::Run. That goes from the file header to
 * the segments, then to the dynamic section and on to the tables it names. Each step leaves what
 * later ones need in the Checker: the loadable segments, the dynamic values, the string table and
 * the symbol count.
 */
#include "runtime/loader/elf_check.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "runtime/base/hex.h"

namespace cwrun {
namespace {

// A copy relocation copies as many bytes as the symbol says; linkers make
// them for programs only.
#if defined(__x86_64__)
constexpr uint16_t kThisMachine = EM_X86_64;
constexpr uint32_t kCopyRelocation = R_X86_64_COPY;
#elif defined(__aarch64__)
constexpr uint16_t kThisMachine = EM_AARCH64;
constexpr uint32_t kCopyRelocation = R_AARCH64_COPY;
#elif defined(__riscv)
constexpr uint16_t kThisMachine = EM_RISCV;
constexpr uint32_t kCopyRelocation = R_RISCV_COPY;
#elif defined(__powerpc64__)
constexpr uint16_t kThisMachine = EM_PPC64;
constexpr uint32_t kCopyRelocation = R_PPC64_COPY;
#elif defined(__s390x__)
constexpr uint16_t kThisMachine = EM_S390;
constexpr uint32_t kCopyRelocation = R_390_COPY;
#else
#error "no ELF machine number for this processor"
#endif
static_assert(sizeof(void*) == 8, "the check reads 64-bit ELF files");

// The structures are read as raw bytes and not swapped, so a file of the other byte order has to
// be refused.
constexpr unsigned char kThisData =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// No library reaches this far; beyond it the loader's own sums could wrap.
constexpr uint64_t kAddressLimit = uint64_t{1} << 47;
// The largest table the check reads into memory; the largest libraries have
// tables of a few MiB.
constexpr uint64_t kLargestTable = uint64_t{256} << 20;

// [offset, offset + size) inside [0, total), without overflow.
bool Inside(uint64_t offset, uint64_t size, uint64_t total) { return offset <= total && size <= total - offset; }

std::string Bytes(uint64_t size) { return Hex(size) + " bytes"; }
std::string AtOffset(uint64_t offset, uint64_t size) { return Bytes(size) + " at offset " + Hex(offset); }
std::string AtAddress(uint64_t address, uint64_t size) { return Bytes(size) + " at address " + Hex(address); }

std::string SegmentName(uint32_t type) {
  switch (type) {
    case PT_DYNAMIC: return "dynamic section";
    case PT_GNU_RELRO: return "read-only-after-relocation range";
    case PT_TLS: return "thread-local data";
    case PT_NOTE: return "note";
    case PT_GNU_PROPERTY: return "property note";
    case PT_GNU_EH_FRAME: return "unwind table";
    case PT_PHDR: return "program header segment";
    case PT_INTERP: return "interpreter name";
    default: return "segment of type " + Hex(type);
  }
}

// What the dynamic section says, as far as the system loader reads it before
// the library's code runs.
struct Dynamic {
  // An offset is kept with its tag until the string table has been read, since the dynamic section
  // may name the table after the strings; the tag serves the error text.
  struct Name {
    const char* tag;
    uint64_t offset;
  };
  std::vector<Name> names;  // DT_NEEDED, DT_SONAME, DT_RUNPATH, ...
  // Optional, because an absent entry differs from a zero one: a string table without DT_STRSZ is
  // measured by its segment, while a size of 0 is refused.
  std::optional<uint64_t> strtab, strsz, symtab, syment, hash, gnuHash, versym;
  std::optional<uint64_t> rela, relasz, relaent, rel, relsz, relent, jmprel, pltrelsz, pltrel, relr, relrsz;
  std::optional<uint64_t> verneed, verneednum, verdef, verdefnum;
  std::optional<uint64_t> init, fini;
  bool textRelocations = false;  // relocations may write into read-only segments
};

// Serves for one run, as its tables are appended to and not cleared. It keeps a reference to the
// read function, which must therefore outlive it.
class Checker {
 public:
  Checker(uint64_t fileSize, const ReadFileBytes& read) : fileSize_(fileSize), read_(read) {}

  // The order matters and the first failure ends it. The segments come before anything found by
  // address, the string table before names are checked, and the relocations before the symbol
  // table, because they can raise the number of symbols to read.
  Status Run() {
    Status done = CheckElfHeader();
    if (done) done = CheckSegments();
    if (done) done = ReadDynamic();
    if (done) done = CheckNames();
    if (done) done = CheckSymbols();
    if (done) done = CheckRelocations();
    if (done) done = CheckSymbolTable();
    if (done) done = CheckVersions();
    if (done) done = CheckStartAndEnd();
    return done;
  }

 private:
  // Tests the range first, so the read function is asked only for bytes inside the file size given
  // at the start.
  bool Read(uint64_t offset, void* into, size_t length) const {
    return Inside(offset, length, fileSize_) && read_(offset, into, length);
  }
  template <class T>
  bool ReadTable(uint64_t offset, uint64_t count, std::vector<T>& into) const {
    // Divides instead of multiplying, so a huge count cannot wrap; it also comes before the
    // resize, so no memory is taken for records the file is too short to hold.
    if (count > fileSize_ / sizeof(T)) return false;
    into.resize(count);
    return count == 0 || Read(offset, into.data(), count * sizeof(T));
  }

  // The loadable segment whose file bytes hold [address, address + size).
  const Elf64_Phdr* FileBacked(uint64_t address, uint64_t size) const {
    // The address is compared with the segment's start first, because the subtraction after it
    // would wrap for an address below.
    for (const Elf64_Phdr& load : loads_)
      if (address >= load.p_vaddr && Inside(address - load.p_vaddr, size, load.p_filesz)) return &load;
    return nullptr;
  }
  // The same for its memory, which may go on past its file bytes.
  const Elf64_Phdr* Mapped(uint64_t address, uint64_t size) const {
    for (const Elf64_Phdr& load : loads_)
      if (address >= load.p_vaddr && Inside(address - load.p_vaddr, size, load.p_memsz)) return &load;
    return nullptr;
  }
  // Asks for 8 bytes, the size of the word a packed relocation changes. Where the library declares
  // text relocations, the segment's write flag does not count.
  bool Writable(uint64_t address) const {
    const Elf64_Phdr* load = Mapped(address, 8);
    return load != nullptr && (dynamic_.textRelocations || (load->p_flags & PF_W) != 0);
  }
  // Holds for an address that FileBacked has found: with a segment at address 0x2000 and offset
  // 0x1000, address 0x2010 is at offset 0x1010.
  static uint64_t FileOffset(const Elf64_Phdr& load, uint64_t address) { return load.p_offset + (address - load.p_vaddr); }

  // Reads `count` records at `address`, which must lie in one segment's file bytes.
  template <class T>
  Status ReadAt(uint64_t address, uint64_t count, std::vector<T>& into, const std::string& what) const {
    // Decided before the product is formed, which could wrap for a wild count; the message then
    // gives the number of entries instead of bytes.
    const bool fits = count <= fileSize_ / sizeof(T);
    const Elf64_Phdr* load = fits ? FileBacked(address, count * sizeof(T)) : nullptr;
    if (load == nullptr)
      return Failure("its " + what + " (" + (fits ? Bytes(count * sizeof(T)) : Hex(count) + " entries") +
                     " at address " + Hex(address) + ") lies outside its loaded segments");
    return ReadTableAt(FileOffset(*load, address), count, into, what);
  }
  template <class T>
  Status ReadTableAt(uint64_t offset, uint64_t count, std::vector<T>& into, const std::string& what) const {
    // For symbols of 24 bytes the limit of 256 MiB allows 11,184,810 entries.
    if (count > kLargestTable / sizeof(T))
      return Failure("its " + what + " (" + Hex(count) + " entries) is larger than the check reads (" +
                     Bytes(kLargestTable) + ")");
    if (!ReadTable(offset, count, into)) return Failure("its " + what + " cannot be read");
    return Success();
  }

  // The magic, class and byte order are single bytes and are tested first; the wider fields after
  // them mean something only once the byte order is known to match.
  Status CheckElfHeader() {
    if (fileSize_ < sizeof header_ || !Read(0, &header_, sizeof header_))
      return Failure("it is too short for an ELF header (" + Bytes(fileSize_) + ")");
    if (std::memcmp(header_.e_ident, ELFMAG, SELFMAG) != 0) return Failure("it is not an ELF file");
    if (header_.e_ident[EI_CLASS] != ELFCLASS64) return Failure("it is not a 64-bit ELF file");
    if (header_.e_ident[EI_DATA] != kThisData) return Failure("its byte order is not this machine's");
    if (header_.e_machine != kThisMachine)
      return Failure("it is built for another machine (ELF machine " + std::to_string(header_.e_machine) + ")");
    if (header_.e_type != ET_DYN) return Failure("it is not a shared object");
    if (header_.e_phentsize != sizeof(Elf64_Phdr) || header_.e_phnum == 0) return Failure("it has no program headers");
    // The count has 16 bits, so the table has at most 65,535 * 56 = 3,669,960 bytes and the
    // product cannot wrap.
    const uint64_t tableSize = uint64_t{header_.e_phnum} * sizeof(Elf64_Phdr);
    if (!Inside(header_.e_phoff, tableSize, fileSize_))
      return Failure("its program headers (" + AtOffset(header_.e_phoff, tableSize) +
                     ") reach past the end of the file (" + Bytes(fileSize_) + ")");
    if (!ReadTable(header_.e_phoff, header_.e_phnum, programHeaders_))
      return Failure("its program headers cannot be read");
    return Success();
  }

  // Goes through the program headers twice: the loadable segments are collected first, because the
  // others are then checked for lying inside them, wherever they stand in the table.
  Status CheckSegments() {
    for (const Elf64_Phdr& load : programHeaders_) {
      if (load.p_type != PT_LOAD) continue;
      if (!Inside(load.p_offset, load.p_filesz, fileSize_))
        return Failure("a loadable segment (" + AtOffset(load.p_offset, load.p_filesz) +
                       ") reaches past the end of the file (" + Bytes(fileSize_) + "); the file is truncated");
      if (load.p_filesz > load.p_memsz)
        return Failure("a loadable segment has more bytes in the file (" + Hex(load.p_filesz) + ") than in memory (" +
                       Hex(load.p_memsz) + ")");
      // Keeps the end of each segment at or below the limit, so the sum of start and size in the
      // overlap test cannot wrap.
      if (!Inside(load.p_vaddr, load.p_memsz, kAddressLimit))
        return Failure("a loadable segment (" + AtAddress(load.p_vaddr, load.p_memsz) + ") lies past the address " +
                       Hex(kAddressLimit));
      // The loader reserves the span from the first segment to the last.
      if (!loads_.empty() && load.p_vaddr < loads_.back().p_vaddr + loads_.back().p_memsz)
        return Failure("its loadable segments overlap or are out of order (one at address " + Hex(load.p_vaddr) + ")");
      // The list stays in ascending order of address, so its last entry is the one that reaches
      // highest. After a segment from 0x1000 to 0x1500, one at 0x1500 is taken and one at 0x1400
      // refused.
      loads_.push_back(load);
    }
    if (loads_.empty()) return Failure("it has no loadable segment");

    int dynamicCount = 0;
    for (const Elf64_Phdr& segment : programHeaders_) {
      if (segment.p_type == PT_LOAD || segment.p_type == PT_NULL || segment.p_type == PT_GNU_STACK) continue;
      // An empty segment covers nothing and may have any address. An empty dynamic segment is not
      // skipped, because it has to be counted.
      if (segment.p_filesz == 0 && segment.p_memsz == 0 && segment.p_type != PT_DYNAMIC) continue;
      const std::string what = SegmentName(segment.p_type);
      if (!Inside(segment.p_offset, segment.p_filesz, fileSize_))
        return Failure("its " + what + " (" + AtOffset(segment.p_offset, segment.p_filesz) +
                       ") reaches past the end of the file (" + Bytes(fileSize_) + ")");
      if (segment.p_filesz > segment.p_memsz || FileBacked(segment.p_vaddr, segment.p_filesz) == nullptr ||
          Mapped(segment.p_vaddr, segment.p_memsz) == nullptr)
        return Failure("its " + what + " (" + AtAddress(segment.p_vaddr, segment.p_memsz) +
                       ") lies outside its loaded segments");
      if (segment.p_type == PT_DYNAMIC) {
        ++dynamicCount;
        // A later one would overwrite this, but the count below refuses a file with more than one.
        dynamicSegment_ = segment;
      }
    }
    if (dynamicCount == 0) return Failure("it has no dynamic section");
    if (dynamicCount > 1) return Failure("it has " + std::to_string(dynamicCount) + " dynamic sections");
    return Success();
  }

  // Collects the values without judging them, since entries may refer to tables named later on.
  // When a tag with a single value is repeated, the last one counts. The division drops an
  // incomplete entry at the end: 40 bytes give two entries of 16.
  Status ReadDynamic() {
    std::vector<Elf64_Dyn> entries;
    if (Status read = ReadAt(dynamicSegment_.p_vaddr, dynamicSegment_.p_filesz / sizeof(Elf64_Dyn), entries,
                             "dynamic section");
        !read)
      return read;
    bool ended = false;
    for (const Elf64_Dyn& entry : entries) {
      const uint64_t value = entry.d_un.d_val;
      switch (entry.d_tag) {
        case DT_NULL: ended = true; break;
        case DT_NEEDED: dynamic_.names.push_back({"DT_NEEDED", value}); break;
        case DT_SONAME: dynamic_.names.push_back({"DT_SONAME", value}); break;
        case DT_RPATH: dynamic_.names.push_back({"DT_RPATH", value}); break;
        case DT_RUNPATH: dynamic_.names.push_back({"DT_RUNPATH", value}); break;
        case DT_AUXILIARY: dynamic_.names.push_back({"DT_AUXILIARY", value}); break;
        case DT_FILTER: dynamic_.names.push_back({"DT_FILTER", value}); break;
        case DT_STRTAB: dynamic_.strtab = value; break;
        case DT_STRSZ: dynamic_.strsz = value; break;
        case DT_SYMTAB: dynamic_.symtab = value; break;
        case DT_SYMENT: dynamic_.syment = value; break;
        case DT_HASH: dynamic_.hash = value; break;
        case DT_GNU_HASH: dynamic_.gnuHash = value; break;
        case DT_VERSYM: dynamic_.versym = value; break;
        case DT_RELA: dynamic_.rela = value; break;
        case DT_RELASZ: dynamic_.relasz = value; break;
        case DT_RELAENT: dynamic_.relaent = value; break;
        case DT_REL: dynamic_.rel = value; break;
        case DT_RELSZ: dynamic_.relsz = value; break;
        case DT_RELENT: dynamic_.relent = value; break;
        case DT_JMPREL: dynamic_.jmprel = value; break;
        case DT_PLTRELSZ: dynamic_.pltrelsz = value; break;
        case DT_PLTREL: dynamic_.pltrel = value; break;
        case DT_RELR: dynamic_.relr = value; break;
        case DT_RELRSZ: dynamic_.relrsz = value; break;
        case DT_VERNEED: dynamic_.verneed = value; break;
        case DT_VERNEEDNUM: dynamic_.verneednum = value; break;
        case DT_VERDEF: dynamic_.verdef = value; break;
        case DT_VERDEFNUM: dynamic_.verdefnum = value; break;
        case DT_INIT: dynamic_.init = value; break;
        case DT_FINI: dynamic_.fini = value; break;
        case DT_TEXTREL: dynamic_.textRelocations = true; break;
        // Joined with the earlier value, so that flags without the bit do not undo a DT_TEXTREL
        // that came before.
        case DT_FLAGS: dynamic_.textRelocations = dynamic_.textRelocations || (value & DF_TEXTREL) != 0; break;
        default: break;
      }
      if (ended) break;
    }
    // The system loader walks the section until the end entry and has no count to stop it, so a
    // section without one is refused.
    if (!ended)
      return Failure("its dynamic section (" + AtAddress(dynamicSegment_.p_vaddr, dynamicSegment_.p_filesz) +
                     ") has no end entry");
    return Success();
  }

  // A string of the string table: its offset inside the table, and its end too.
  Status CheckString(const char* tag, uint64_t offset) const {
    // This test also keeps the subtraction below from wrapping. In a table of 10 bytes offset 9
    // passes only if the last byte is zero, which makes it an empty string.
    if (offset >= strings_.size())
      return Failure("its " + std::string(tag) + " string offset " + Hex(offset) + " lies past its string table (" +
                     Bytes(strings_.size()) + ")");
    if (std::memchr(strings_.data() + offset, '\0', strings_.size() - offset) == nullptr)
      return Failure("its " + std::string(tag) + " string at offset " + Hex(offset) + " runs past its string table");
    return Success();
  }

  // Reads the string table into `strings_`, which each later CheckString uses, and checks the
  // names that the dynamic section itself holds.
  Status CheckNames() {
    if (!dynamic_.strtab) {
      // Having no string table is accepted only where nothing listed here would take a name from
      // it.
      if (!dynamic_.names.empty() || dynamic_.symtab || dynamic_.verneed || dynamic_.verdef)
        return Failure("its dynamic section names strings but has no string table");
      return Success();
    }
    const uint64_t address = *dynamic_.strtab;
    // Without a stated size one byte is looked up, which is enough to find the segment that holds
    // the table.
    const Elf64_Phdr* load = FileBacked(address, dynamic_.strsz.value_or(1));
    if (load == nullptr || (dynamic_.strsz && *dynamic_.strsz == 0))
      return Failure("its string table (" +
                     (dynamic_.strsz ? AtAddress(address, *dynamic_.strsz) : "at address " + Hex(address)) +
                     ") lies outside its loaded segments");
    // An unstated size runs to the end of the segment's file bytes: a table at 0x1200, in a
    // segment at 0x1000 with 0x800 bytes, gets 0x600.
    const uint64_t size = dynamic_.strsz.value_or(load->p_vaddr + load->p_filesz - address);
    if (Status read = ReadTableAt(FileOffset(*load, address), size, strings_, "string table"); !read) return read;
    for (const Dynamic::Name& name : dynamic_.names)
      if (Status checked = CheckString(name.tag, name.offset); !checked) return checked;
    return Success();
  }

  // The hash tables say how many symbols there are; every lookup reads them.
  Status CheckSymbols() {
    if (!dynamic_.symtab) {
      if (dynamic_.hash || dynamic_.gnuHash) return Failure("it has a hash table but no symbol table");
      return Success();
    }
    if (dynamic_.syment && *dynamic_.syment != sizeof(Elf64_Sym))
      return Failure("its symbols are " + Bytes(*dynamic_.syment) + " each, not " + Bytes(sizeof(Elf64_Sym)));
    // With both kinds of hash table the larger count is used, so the symbols of either one are
    // covered.
    uint64_t symbolCount = 0;
    if (dynamic_.hash) {
      // The first two words are the numbers of buckets and of symbols; they have to be known
      // before the size of the whole table is.
      std::vector<uint32_t> counts;
      if (Status read = ReadAt(*dynamic_.hash, 2, counts, "hash table"); !read) return read;
      if (counts[0] == 0) return Failure("its hash table has no buckets");
      std::vector<uint32_t> table;
      // Two words of head, one for each bucket and one for each symbol: 3 buckets and 10 symbols
      // make 15. The sum is formed in 64 bits, so two large counts cannot wrap it.
      if (Status read = ReadAt(*dynamic_.hash, 2 + uint64_t{counts[0]} + counts[1], table, "hash table"); !read)
        return read;
      // Buckets and chains alike hold symbol numbers, so one loop after the head tests both.
      for (size_t i = 2; i < table.size(); ++i)
        if (table[i] >= counts[1]) return Failure("its hash table names symbol " + Hex(table[i]) + " of " + Hex(counts[1]));
      symbolCount = std::max<uint64_t>(symbolCount, counts[1]);
    }
    if (dynamic_.gnuHash) {
      auto counted = GnuHashSymbolCount(*dynamic_.gnuHash);
      if (!counted) return Failure(counted.Reason());
      symbolCount = std::max(symbolCount, counted.Value());
    }
    symbolCount_ = symbolCount;
    return Success();
  }

  // Every symbol that a lookup or a relocation reaches, with its name.
  Status CheckSymbolTable() const {
    if (symbolCount_ == 0) return Success();
    std::vector<Elf64_Sym> symbols;
    if (Status read = ReadAt(*dynamic_.symtab, symbolCount_, symbols, "symbol table"); !read) return read;
    for (const Elf64_Sym& symbol : symbols)
      if (Status name = CheckString("symbol name", symbol.st_name); !name) return name;
    if (dynamic_.versym) {
      // The versions are not looked at: reading them shows that the table has an entry for each
      // symbol counted.
      std::vector<uint16_t> versions;
      if (Status read = ReadAt(*dynamic_.versym, symbolCount_, versions, "symbol version table"); !read) return read;
    }
    return Success();
  }

  // The GNU table does not state how many symbols it has. The count is found from the highest
  // symbol that a bucket names, by following its chain to the end; the result is one more than the
  // last symbol there.
  Result<uint64_t> GnuHashSymbolCount(uint64_t address) const {
    std::vector<uint32_t> head;
    if (Status read = ReadAt(address, 4, head, "GNU hash table"); !read) return Failure(read.Reason());
    const uint32_t bucketCount = head[0], firstSymbol = head[1], bloomWords = head[2];
    if (bucketCount == 0) return Failure("its GNU hash table has no buckets");
    // A power of two has no bit in common with the number below it: 8 & 7 is 0, while 6 & 5 is 4.
    // Lookups pick the filter word with a mask of words - 1, which needs this form.
    if (bloomWords == 0 || (bloomWords & (bloomWords - 1)) != 0)
      return Failure("its GNU hash table's filter of " + Hex(bloomWords) + " words is not a power of two");
    // The head is 16 bytes and each filter word 8. With 4 filter words and 5 buckets, the buckets
    // start at 48 and the chains at 48 + 20 = 68.
    const uint64_t bucketsAt = address + 16 + uint64_t{bloomWords} * 8;
    std::vector<uint32_t> buckets;
    // Reads from the table's start again, so the buckets begin at index 4 plus two for each 64-bit
    // filter word.
    if (Status read = ReadAt(address, 4 + uint64_t{bloomWords} * 2 + bucketCount, buckets, "GNU hash table"); !read)
      return Failure(read.Reason());
    uint32_t last = 0;
    // Zero marks an empty bucket. Any other value below the first hashed symbol has no chain
    // entry, and would make the subtraction in the walk below wrap.
    for (size_t i = 4 + size_t{bloomWords} * 2; i < buckets.size(); ++i) {
      if (buckets[i] != 0 && buckets[i] < firstSymbol)
        return Failure("its GNU hash table names symbol " + Hex(buckets[i]) + " below its first " + Hex(firstSymbol));
      last = std::max(last, buckets[i]);
    }
    // With all buckets empty there is no chain to walk, and what remains are the symbols before
    // the first hashed one.
    if (last == 0) return uint64_t{firstSymbol};
    // The last chain ends at the entry whose lowest bit is set.
    const uint64_t chainsAt = bucketsAt + uint64_t{bucketCount} * 4;
    // With a first symbol of 5 and a highest bucket of 12, the walk starts at chain entry 7, 28
    // bytes in. If the entry for symbol 13 has its lowest bit set, the count is 14.
    for (uint64_t symbol = last;; ++symbol) {
      std::vector<uint32_t> entry;
      const uint64_t at = chainsAt + (symbol - firstSymbol) * 4;
      // Ends the walk even where no entry has the bit set: the chain may not hold more words than
      // the file could, nor leave the segment's file bytes.
      if (symbol - firstSymbol > fileSize_ / 4 || FileBacked(at, 4) == nullptr)
        return Failure("its GNU hash table's last chain runs past its segment");
      if (Status read = ReadAt(at, 1, entry, "GNU hash table"); !read) return Failure(read.Reason());
      if ((entry[0] & 1) != 0) return symbol + 1;
    }
  }

  // Works for both entry forms, since it needs only the address and the info field they share.
  // Besides checking where each entry writes, it raises `symbolCount_` so that CheckSymbolTable
  // also covers symbols no hash table reaches.
  template <class Relocation>
  Status CheckRelocationTable(const char* what, uint64_t address, uint64_t size) {
    if (size % sizeof(Relocation) != 0)
      return Failure("its " + std::string(what) + " (" + Bytes(size) + ") are not whole entries");
    std::vector<Relocation> table;
    if (Status read = ReadAt(address, size / sizeof(Relocation), table, what); !read) return read;
    for (const Relocation& relocation : table) {
      if (ELF64_R_TYPE(relocation.r_info) == 0) continue;  // none: the loader skips it
      if (ELF64_R_TYPE(relocation.r_info) == kCopyRelocation)
        return Failure("one of its " + std::string(what) + " is a copy relocation at address " +
                       Hex(relocation.r_offset) + ", which a shared object never has");
      // Looks in the segment's memory and not just its file bytes, because a relocation may write
      // into the zero-filled part after them.
      const Elf64_Phdr* target = Mapped(relocation.r_offset, 8);
      if (target == nullptr || (!dynamic_.textRelocations && (target->p_flags & PF_W) == 0))
        return Failure("one of its " + std::string(what) + " writes at address " + Hex(relocation.r_offset) +
                       ", outside its writable segments");
      const uint64_t symbol = ELF64_R_SYM(relocation.r_info);
      if (symbol != 0 && !dynamic_.symtab)
        return Failure("one of its " + std::string(what) + " names a symbol, but it has no symbol table");
      symbolCount_ = std::max<uint64_t>(symbolCount_, symbol + 1);
    }
    return Success();
  }

  // The entry sizes are compared first, because the tables are then read as arrays of the fixed
  // structures. A table without a stated size counts as empty, though its address must still lie
  // in a segment.
  Status CheckRelocations() {
    if (dynamic_.relaent && *dynamic_.relaent != sizeof(Elf64_Rela))
      return Failure("its relocations are " + Bytes(*dynamic_.relaent) + " each, not " + Bytes(sizeof(Elf64_Rela)));
    if (dynamic_.relent && *dynamic_.relent != sizeof(Elf64_Rel))
      return Failure("its relocations are " + Bytes(*dynamic_.relent) + " each, not " + Bytes(sizeof(Elf64_Rel)));
    if (dynamic_.rela)
      if (Status done = CheckRelocationTable<Elf64_Rela>("relocations", *dynamic_.rela, dynamic_.relasz.value_or(0));
          !done)
        return done;
    if (dynamic_.rel)
      if (Status done = CheckRelocationTable<Elf64_Rel>("relocations", *dynamic_.rel, dynamic_.relsz.value_or(0)); !done)
        return done;
    if (dynamic_.jmprel) {
      const uint64_t size = dynamic_.pltrelsz.value_or(0);
      // One entry tells which form the call relocations have, and without it the form with addends
      // is assumed. The later uses of `pltrel` are reached only when it is present, since an
      // absent one has matched the first case.
      Status done = dynamic_.pltrel.value_or(DT_RELA) == DT_RELA
                        ? CheckRelocationTable<Elf64_Rela>("call relocations", *dynamic_.jmprel, size)
                    : *dynamic_.pltrel == DT_REL ? CheckRelocationTable<Elf64_Rel>("call relocations", *dynamic_.jmprel, size)
                                                 : Status(Failure("its call relocations are of unknown kind " +
                                                                  Hex(*dynamic_.pltrel)));
      if (!done) return done;
    }
    if (dynamic_.relr) return CheckRelativeRelocations(*dynamic_.relr, dynamic_.relrsz.value_or(0));
    return Success();
  }

  // The packed form: an even entry is an address, an odd one a bitmap of the
  // 63 words after the last address.
  Status CheckRelativeRelocations(uint64_t address, uint64_t size) {
    if (size % 8 != 0) return Failure("its packed relocations (" + Bytes(size) + ") are not whole entries");
    std::vector<uint64_t> table;
    if (Status read = ReadAt(address, size / 8, table, "packed relocations"); !read) return read;
    uint64_t next = 0;
    for (uint64_t entry : table) {
      if ((entry & 1) == 0) {
        if (!Writable(entry)) return Failure("a packed relocation writes at address " + Hex(entry) + ", outside its writable segments");
        // A bitmap that follows starts at the word after this address.
        next = entry + 8;
        continue;
      }
      // Bit 0 marks the entry as a bitmap, so bit 1 stands for the first word. After address
      // 0x3000, the bitmap 0xB has bits 1 and 3 set and covers 0x3008 and 0x3018.
      for (int bit = 1; bit < 64; ++bit)
        if ((entry >> bit) & 1) {
          const uint64_t at = next + uint64_t(bit - 1) * 8;
          // A sum below `next` has wrapped round the address space.
          if (at < next || !Writable(at))
            return Failure("a packed relocation writes at address " + Hex(at) + ", outside its writable segments");
        }
      // Moves on by all 63 words, set or not, so that bitmaps can follow one another: from 0x3008
      // to 0x3200.
      next += 63 * 8;
    }
    return Success();
  }

  // The loader follows these chains by their offsets, at load time.
  Status CheckVersions() const {
    if (dynamic_.verneed) {
      uint64_t at = *dynamic_.verneed;
      for (uint64_t count = 0;; ++count) {
        // Tested before each record is read, so a chain that leads nowhere or back into itself
        // ends after the stated number. A missing count is zero and is refused at once.
        if (count >= dynamic_.verneednum.value_or(0)) return Failure("its needed versions run past their count");
        std::vector<Elf64_Verneed> need;
        if (Status read = ReadAt(at, 1, need, "needed versions"); !read) return read;
        if (Status name = CheckString("needed version file", need[0].vn_file); !name) return name;
        // Offsets count from the record that holds them, not from the table: a record at 0x500
        // with an offset of 0x10 has its first version at 0x510.
        uint64_t auxAt = at + need[0].vn_aux;
        // Ends at the stated count or at a zero link, whichever comes first.
        for (uint32_t i = 0; i < need[0].vn_cnt; ++i) {
          std::vector<Elf64_Vernaux> aux;
          if (Status read = ReadAt(auxAt, 1, aux, "needed versions"); !read) return read;
          if (Status name = CheckString("needed version", aux[0].vna_name); !name) return name;
          if (aux[0].vna_next == 0) break;
          auxAt += aux[0].vna_next;
        }
        if (need[0].vn_next == 0) break;
        at += need[0].vn_next;
      }
    }
    if (dynamic_.verdef) {
      // Follows the same pattern as the needed versions, but a definition has no name of its own:
      // its names are in the auxiliary records.
      uint64_t at = *dynamic_.verdef;
      for (uint64_t count = 0;; ++count) {
        if (count >= dynamic_.verdefnum.value_or(0)) return Failure("its version definitions run past their count");
        std::vector<Elf64_Verdef> definition;
        if (Status read = ReadAt(at, 1, definition, "version definitions"); !read) return read;
        uint64_t auxAt = at + definition[0].vd_aux;
        for (uint32_t i = 0; i < definition[0].vd_cnt; ++i) {
          std::vector<Elf64_Verdaux> aux;
          if (Status read = ReadAt(auxAt, 1, aux, "version definitions"); !read) return read;
          if (Status name = CheckString("version definition", aux[0].vda_name); !name) return name;
          if (aux[0].vda_next == 0) break;
          auxAt += aux[0].vda_next;
        }
        if (definition[0].vd_next == 0) break;
        at += definition[0].vd_next;
      }
    }
    return Success();
  }

  // Both functions are optional. One that is given must start in an executable segment; just its
  // first byte is looked up, as the entry tells no size.
  Status CheckStartAndEnd() const {
    for (const auto& [tag, address] : {std::pair{"DT_INIT", dynamic_.init}, std::pair{"DT_FINI", dynamic_.fini}}) {
      if (!address) continue;
      const Elf64_Phdr* load = Mapped(*address, 1);
      if (load == nullptr || (load->p_flags & PF_X) == 0)
        return Failure("its " + std::string(tag) + " function at address " + Hex(*address) + " lies outside its code");
    }
    return Success();
  }

  const uint64_t fileSize_;
  const ReadFileBytes& read_;
  Elf64_Ehdr header_{};
  std::vector<Elf64_Phdr> programHeaders_;
  // The PT_LOAD entries of `programHeaders_`, in ascending order and without overlap; each lookup
  // by address goes through them.
  std::vector<Elf64_Phdr> loads_;
  Elf64_Phdr dynamicSegment_{};
  Dynamic dynamic_;
  // Empty until CheckNames has run, and also afterwards when the library has no string table;
  // CheckString then refuses any offset.
  std::vector<char> strings_;
  uint64_t symbolCount_ = 0;  // how many symbols the hash tables and relocations reach
};

// pread may return less than was asked, so it is repeated from where it stopped, and also after a
// signal. Reaching the end of the file early is a failure, for instance when the file has become
// shorter since its size was taken. The descriptor's own position does not move.
bool ReadDescriptor(int descriptor, uint64_t offset, void* into, size_t size) {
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

}  // namespace

// The Checker is gone by the end of this statement, so the reference it keeps to `read` does not
// outlast the argument.
Status CheckSharedObject(uint64_t fileSize, const ReadFileBytes& read) { return Checker(fileSize, read).Run(); }

Status CheckSharedObject(std::span<const uint8_t> bytes) {
  return CheckSharedObject(bytes.size(), [bytes](uint64_t offset, void* into, size_t length) {
    if (!Inside(offset, length, bytes.size())) return false;
    // An empty span may have a null pointer, which memcpy must not be given even for no bytes.
    if (length > 0) std::memcpy(into, bytes.data() + offset, length);
    return true;
  });
}

// Only a regular file has a size that bounds its contents, and each range check rests on that
// size. The descriptor stays open and remains the caller's.
Status CheckSharedObjectFile(int descriptor) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return Failure(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return Failure(S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file");
  return CheckSharedObject(static_cast<uint64_t>(info.st_size), [descriptor](uint64_t offset, void* into, size_t length) {
    return ReadDescriptor(descriptor, offset, into, length);
  });
}

Status CheckSharedObject(const std::string& path) {
  // The path may name something other than a file: without O_NONBLOCK, opening a pipe that has no
  // writer would wait, and O_NOCTTY keeps a terminal from becoming the process's own.
  // CheckSharedObjectFile then refuses both.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) return Failure(std::strerror(errno));
  // Kept in a variable so that the descriptor is closed whether the check passed or failed.
  Status result = CheckSharedObjectFile(descriptor);
  ::close(descriptor);
  return result;
}

}  // namespace cwrun
