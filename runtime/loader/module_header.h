#pragma once
// What a library gives the loader stand-in: the module header, found by the
// exported symbol kModuleHeaderSymbol. ELF has no ordinals, resident names or
// segment fix-ups, so the header carries them.
#include <cstdint>

namespace cwrun {

inline constexpr char kModuleHeaderSymbol[] = "CWRUN_MODULE_HEADER";
constexpr uint32_t kModuleHeaderMagic = 0x4E524D43;  // "CMRN"
constexpr uint16_t kResourceWindowDefinitions = 0x4002;

// Where a far pointer's selector comes from.
enum SegmentId : uint8_t {
  kDataSegment = 0,      // the automatic data segment
  kReadOnlySegment = 1,  // the read-only segment
  kCodeEntry = 2,        // kCodeEntry + i: code entry i (offset 0 names the entry)
};

struct SegmentFixup {
  uint8_t segment;  // the segment that holds the far pointer (kDataSegment or kReadOnlySegment)
  uint16_t offset;  // where the far pointer lies in it
  uint8_t target;   // whose selector goes into the pointer's selector word
};

struct ModuleExport {
  uint16_t ordinal;
  const char* name;
  void* address;
};

struct ModuleResource {
  uint16_t type;
  const char* name;
  const uint8_t* data;
  uint32_t size;
};

using LibraryEntryFunction = uint16_t (*)(uint16_t instance, uint16_t dataSegment, uint16_t heapSize);
using ModuleInitialiserFunction = uint16_t (*)(uint16_t argument);

struct ModuleHeader {
  uint32_t magic;
  const char* residentName;
  uint16_t heapSize;
  LibraryEntryFunction entry;
  uint8_t* dataSegment;
  uint32_t dataSegmentSize;  // includes room for the local heap at its end
  uint8_t* readOnlySegment;  // written only by the loader's fix-ups
  uint32_t readOnlySegmentSize;
  void* const* codeEntries;
  uint16_t codeEntryCount;
  const SegmentFixup* fixups;
  uint16_t fixupCount;
  const ModuleExport* exports;
  uint16_t exportCount;
  const ModuleResource* resources;
  uint16_t resourceCount;
};

}  // namespace cwrun
