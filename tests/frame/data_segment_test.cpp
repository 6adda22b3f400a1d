// The library's data segment as the loader left it, byte for byte.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "frame/data_segment.h"
#include "include/veldrin/veldrin.h"
#include "tests/support/loaded_library.h"
#include "runtime/loader/loader_testing.h"
#include "runtime/loader/module_header.h"

namespace {

using veldrin_test::LoadedLibrary;

// Loads the library for each fixture test and compares its data segment with a fixed layout:
// eighteen zero bytes, a registration record, the exported block and, at the very end, the local
// heap. This constant is where the record starts. SetUp keeps a view of the segment and the
// block's offset, from which the tests work out their positions. PointerAt reads the stored far
// pointers, which must carry the selectors assigned at load time. The later tests match exports,
// resources and dynamic symbols against the same library.
constexpr size_t kRecord = 18;

// Compared byte for byte with bytes 20 to 65 of the exported block, so a change to the library's
// field list has to be repeated here.
const std::array<uint8_t, 46> kExpectedFieldList = {
    0x16,
    0x18, 0x00, 0x00, 0x00, 0x06,
    0x18, 0x04, 0x00, 0x00, 0x06,
    0x18, 0x08, 0x00, 0x00, 0x06,
    0x18, 0x0C, 0x00, 0x00, 0x17, 0x2A, 0x00, 0x12, 0x02, 0x00, 0x00,
    0x18, 0x60, 0x00, 0x00, 0x12, 0x14, 0x00, 0x00,
    0x18, 0x74, 0x00, 0x00, 0x06,
    0x18, 0x78, 0x00, 0x00, 0x06,
    0x00,
};

class DataSegment : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here keeps the test body from running, so the tests use module() without
    // checking it again.
    ASSERT_NE(library.module(), nullptr) << library.reason();
    // A view into the loaded library, not a copy: it is valid only as long as library lives, and
    // it shows later writes.
    segment = library.DataSegment();
    ASSERT_EQ(segment.size(), veldrin::kDataSegmentSize);
    block = library.module()->initialiserResult;
  }

  // at counts from the start of the segment, so callers add kRecord for a position inside the
  // record.
  cwrun::FarPointer PointerAt(size_t at) const {
    cwrun::ByteCursor cursor(segment);
    return cwrun::ReadFarPointer(cursor, at);
  }

  LoadedLibrary library;
  std::span<uint8_t> segment;
  uint16_t block = 0;
};

TEST_F(DataSegment, OpensWithEighteenZeroBytes) {
  EXPECT_EQ(std::vector<uint8_t>(segment.begin(), segment.begin() + 18), std::vector<uint8_t>(18, 0));
}

TEST_F(DataSegment, InitialiserNamesTheExportedBlock) {
  EXPECT_NE(block, 0);
  EXPECT_EQ(block, veldrin::kExportedBlockOffset);
  // Block and heap have to fit behind the block's offset, or the heap would run into the exported
  // values.
  EXPECT_LE(block + veldrin::kExportedBlockSize + veldrin::kLocalHeapSize, segment.size());
}

TEST_F(DataSegment, RegistrationRecordPointsIntoTheBlock) {
  const cwrun::Module& module = *library.module();
  EXPECT_EQ(std::vector<uint8_t>(segment.begin() + kRecord, segment.begin() + kRecord + 4), std::vector<uint8_t>(4, 0));
  EXPECT_EQ(segment[kRecord + 16], 0);
  EXPECT_EQ(segment[kRecord + 17], 0);
  struct Case {
    size_t at;
    uint16_t blockOffset;
  };
  // Each pair is a position in the record and the block offset its pointer must name. For {34, 10}
  // the pointer is read at segment byte 52 and must hold block + 10 with the data selector.
  // Positions 22 and 26 name the same place.
  for (const Case c : {Case{18, 2}, Case{22, 4}, Case{26, 4}, Case{30, 8}, Case{34, 10}, Case{38, 18}}) {
    const cwrun::FarPointer pointer = PointerAt(kRecord + c.at);
    EXPECT_EQ(pointer, (cwrun::FarPointer{static_cast<uint16_t>(block + c.blockOffset), module.dataSelector}))
        << "record offset " << c.at;
    auto resolved = cwrun::Resolve(pointer, 4);
    ASSERT_TRUE(resolved) << resolved.Reason();
    // Compares addresses, not contents: the selector has to lead to this very segment.
    EXPECT_EQ(resolved.Value().data(), segment.data() + block + c.blockOffset);
  }
}

TEST_F(DataSegment, RegistrationRecordPointsAtTheInitialiserList) {
  const cwrun::Module& module = *library.module();
  const cwrun::FarPointer first = PointerAt(kRecord + 4);
  EXPECT_EQ(PointerAt(kRecord + 8), first);
  const cwrun::FarPointer end = PointerAt(kRecord + 12);
  EXPECT_EQ(first.selector, module.readOnlySelector);
  EXPECT_EQ(end.selector, module.readOnlySelector);

  // Guards the subtraction below, which would wrap to the top of the 16-bit range for an offset of
  // 0 or 1.
  ASSERT_GE(first.offset, 2);
  // Starts two bytes before the first entry to take in the opening marker: 2 bytes of it, 7 of the
  // entry and 2 of the end marker make the 11.
  auto list = cwrun::Resolve(cwrun::FarPointer{static_cast<uint16_t>(first.offset - 2), first.selector}, 11);
  ASSERT_TRUE(list) << list.Reason();
  ASSERT_EQ(module.codeSelectors.size(), 1u);
  const uint16_t code = module.codeSelectors[0];
  // The entry ends with the code selector, low byte first, so a selector 0x0107 would appear as 07
  // 01. It is assigned at load time and cannot be written as a constant here.
  const std::vector<uint8_t> expected = {0x00, 0x00, 0x34, 0x12, 0x05, 0x00, 0x00,
                                         static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8), 0xFF, 0xFF};
  EXPECT_EQ(std::vector<uint8_t>(list.Value().begin(), list.Value().end()), expected);
  EXPECT_EQ(end.offset, first.offset + 7) << "the end marker follows the one entry";

  const auto segment = cwrun::SegmentOf(code);
  ASSERT_TRUE(segment);
  EXPECT_EQ(segment->kind, cwrun::SegmentKind::kCode);
}

TEST_F(DataSegment, ExportedBlockHoldsZerosValuesAndTheFieldList) {
  // Bytes 0 to 9 are zero, the two long values take 10 to 13 and 14 to 17, two more zero bytes
  // follow, and the 46-byte field list runs from 20 up to 66.
  const uint8_t* exported = segment.data() + block;
  EXPECT_EQ(std::vector<uint8_t>(exported, exported + 10), std::vector<uint8_t>(10, 0));
  EXPECT_EQ(veldrin_test::ReadLong(exported + 10), 0);
  EXPECT_EQ(veldrin_test::ReadLong(exported + 14), 0);
  EXPECT_EQ(exported[18], 0);
  EXPECT_EQ(exported[19], 0);
  EXPECT_EQ(std::vector<uint8_t>(exported + 20, exported + 66),
            std::vector<uint8_t>(kExpectedFieldList.begin(), kExpectedFieldList.end()));
}

TEST_F(DataSegment, LocalHeapIsTheLast1024Bytes) {
  EXPECT_EQ(library.module()->header->heapSize, 1024);
  const auto heap = cwrun::LocalHeapOf(library.module()->dataSelector);
  ASSERT_TRUE(heap);
  EXPECT_EQ(heap->size, 1024u);
  // The heap has to end exactly where the segment does.
  EXPECT_EQ(heap->offset, segment.size() - 1024);
  EXPECT_GE(heap->offset, block + veldrin::kExportedBlockSize) << "the heap overlaps the exported block";
}

TEST_F(DataSegment, ExportedValuesAreTheBlocksBytes) {
  const cwrun::Module& module = *library.module();
  void* request = dlsym(module.handle, "$GLOBALREQUEST");
  void* response = dlsym(module.handle, "$GLOBALRESPONSE");
  // The exported symbols must be the block's own bytes, so that a value written by the host
  // through dlsym is the one the library sees.
  EXPECT_EQ(request, segment.data() + block + 10);
  EXPECT_EQ(response, segment.data() + block + 14);
  // The uint16_t type selects the lookup by ordinal, and the calls further down go by name. Both
  // have to reach the address dlsym gave.
  EXPECT_EQ(cwrun::GetProcAddress(module, uint16_t{VELDRIN_ORDINAL_GLOBAL_REQUEST}), request);
  EXPECT_EQ(cwrun::GetProcAddress(module, uint16_t{VELDRIN_ORDINAL_GLOBAL_RESPONSE}), response);
  EXPECT_EQ(cwrun::GetProcAddress(module, VELDRIN_GLOBAL_REQUEST_NAME), request);
  EXPECT_EQ(cwrun::GetProcAddress(module, VELDRIN_GLOBAL_RESPONSE_NAME), response);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(request) % 4, 0u);
}

TEST_F(DataSegment, ExportsByOrdinalAndName) {
  const cwrun::Module& module = *library.module();
  EXPECT_EQ(module.residentName, "VELDRIN");
  void* calendar = dlsym(module.handle, "CALENDAR");
  void* calendar1 = dlsym(module.handle, "CALENDAR1");
  ASSERT_NE(calendar, nullptr);
  ASSERT_NE(calendar1, nullptr);
  EXPECT_EQ(cwrun::GetProcAddress(module, uint16_t{VELDRIN_ORDINAL_CALENDAR}), calendar);
  EXPECT_EQ(cwrun::GetProcAddress(module, uint16_t{VELDRIN_ORDINAL_CALENDAR1}), calendar1);
  EXPECT_EQ(cwrun::GetProcAddress(module, "CALENDAR"), calendar);
  EXPECT_EQ(cwrun::GetProcAddress(module, "CALENDAR1"), calendar1);
  // 0 and 0xFFFF are the ends of the ordinal range.
  for (uint16_t ordinal : {0, 5, 0xFFFF}) EXPECT_EQ(cwrun::GetProcAddress(module, ordinal), nullptr) << ordinal;
  // Names are matched with their case. CWRUN_MODULE_HEADER is a dynamic symbol of the library, yet
  // the lookup by name must not hand it out.
  for (const char* name : {"calendar", "", "CWRUN_MODULE_HEADER", "CALENDAR2"})
    EXPECT_EQ(cwrun::GetProcAddress(module, name), nullptr) << name;
}

TEST_F(DataSegment, WindowDefinitionsAreResourcesWhileLoaded) {
  const cwrun::ModuleHeader& header = *library.module()->header;
  ASSERT_GT(header.resourceCount, 0);
  // Recognised by the address of its data, since the list may hold resources of other modules too.
  // A count of exactly 1 also rules out a double registration.
  const auto isOurs = [&](const cwrun::ModuleResource& resource) {
    return resource.data == header.resources[0].data && resource.type == cwrun::kResourceWindowDefinitions;
  };
  const auto all = cwrun::AllResources();
  EXPECT_EQ(std::count_if(all.begin(), all.end(), isOurs), 1);
}

// Only the four exports and the module header leave the library.
TEST(LibrarySymbols, OnlyTheExportsAreDynamic) {
  const std::string command = std::string("nm -D --defined-only ") + VELDRIN_LIBRARY_PATH + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // The name is the last column, so a line such as "0000000000001230 T CALENDAR" gives CALENDAR.
    const size_t space = text.rfind(' ');
    if (space != std::string::npos) names.insert(text.substr(space + 1));
  }
  const int status = pclose(pipe);
  // Skips only when nm failed and printed nothing. Any names it did print are still compared.
  if (status != 0 && names.empty()) GTEST_SKIP() << "nm is not available";
  EXPECT_EQ(names, (std::set<std::string>{"CALENDAR", "CALENDAR1", "$GLOBALREQUEST", "$GLOBALRESPONSE",
                                          "CWRUN_MODULE_HEADER"}));
}

}  // namespace
