// The loader stand-in and RegisterModule: the real library for what a host
// sees, small modules made here for every way a load or a registration fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/loaded_library.h"
#include "runtime/loader/loader.h"
#include "runtime/loader/loader_testing.h"
#include "runtime/loader/module_header.h"
#include "runtime/loader/selectors.h"
#include "runtime/loader/setup.h"

namespace {

using veldrin_test::LoadedLibrary;

// The first free selector: unchanged across a failed load when it leaks none.
cwrun::FarPointer PointerAt(std::span<const uint8_t> bytes, size_t at) {
  // A far pointer is four bytes, low byte first: two of offset, then two of selector. The bytes 09
  // 00 34 12 read as offset 9 in selector 0x1234.
  cwrun::ByteCursor cursor(bytes);
  return cwrun::ReadFarPointer(cursor, at);
}

// Takes a selector and gives it straight back, so two calls in a row return the same number. If a
// load in between holds on to that number, the second call gives another one. The probe byte is
// static so that the segment always refers to a live object.
uint16_t FirstFreeSelector() {
  static uint8_t probe;
  const uint16_t selector = cwrun::AllocateSelector(cwrun::Segment{&probe, 1});
  cwrun::FreeSelector(selector);
  return selector;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(LoadModule, AMissingFileSaysWhy) {
  const std::string path = "/nonexistent/libnothing.so";
  auto loaded = cwrun::LoadModule(path);
  ASSERT_FALSE(loaded);
  // The reason has to name the path as well as the system's error, as a host may try several
  // libraries.
  EXPECT_TRUE(Contains(loaded.Reason(), path)) << loaded.Reason();
  EXPECT_TRUE(Contains(loaded.Reason(), "No such file")) << loaded.Reason();
}

TEST(LoadModule, ALibraryWithoutAModuleHeaderIsRefused) {
  // The runtime itself is a shared library with no module header, and one of
  // VELDRIN's dependencies: its header must not be mistaken for the runtime's.
  const std::string runtime = (std::filesystem::path(VELDRIN_LIBRARY_PATH).parent_path() / "libcwrun.so").string();
  // Read before the load, so that the last line can tell whether the refusal kept a selector.
  const uint16_t before = FirstFreeSelector();
  auto loaded = cwrun::LoadModule(runtime);
  ASSERT_FALSE(loaded);
  EXPECT_TRUE(Contains(loaded.Reason(), "no module header")) << loaded.Reason();
  EXPECT_EQ(FirstFreeSelector(), before);
}

TEST(LoadModule, ASecondLoadCountsAnotherUseOfTheSameModule) {
  // The counts are shared by the whole process, so earlier tests' loads are cleared first. After
  // that, 1 means that the first load ran the entry and the second did not.
  cwrun::ResetSetupCallCounts();
  LoadedLibrary first;
  ASSERT_NE(first.module(), nullptr) << first.reason();
  {
    LoadedLibrary second;
    ASSERT_NE(second.module(), nullptr) << second.reason();
    EXPECT_EQ(second.module(), first.module());
    EXPECT_EQ(first.module()->usageCount, 2);
    const cwrun::SetupCounts counts = cwrun::SetupCallCounts();
    EXPECT_EQ(counts.attach, 1) << "the entry ran again";
    EXPECT_EQ(counts.moduleInit, 1) << "the initialiser ran again";
  }
  // The end of the inner block has freed the second use, taking the count from 2 back to 1 with
  // the module still in place.
  EXPECT_EQ(first.module()->usageCount, 1);
  EXPECT_TRUE(cwrun::SegmentOf(first.module()->dataSelector)) << "freeing one use freed the module";
}

TEST(LoadModule, FreeingTheLastUseReleasesSelectorsAndResources) {
  uint16_t dataSelector = 0;
  const uint8_t* firstResource = nullptr;
  {
    LoadedLibrary library;
    ASSERT_NE(library.module(), nullptr) << library.reason();
    dataSelector = library.module()->dataSelector;
    ASSERT_GT(library.module()->header->resourceCount, 0);
    // The address is copied out while the library is loaded, because the header must not be read
    // afterwards. Later it is only compared with other addresses, never followed.
    firstResource = library.module()->header->resources[0].data;
  }
  EXPECT_FALSE(cwrun::SegmentOf(dataSelector));
  const auto all = cwrun::AllResources();
  EXPECT_TRUE(std::none_of(all.begin(), all.end(), [&](const auto& r) { return r.data == firstResource; }));
}

// A small module of our own, laid out like the library: a registration record
// at offset 0 of its data segment, an initialiser list in its read-only
// segment, one code entry.
struct FakeModule {
  std::array<uint8_t, 256> data{};
  std::array<uint8_t, 16> readOnly{};
  // What Entry returns: 0 makes the load fail, anything else lets it go on to the initialiser.
  uint16_t entryResult = 1;
  // When false, Entry still reports success but registers nothing, so the load gets as far as the
  // start and fails there.
  bool registerModule = true;
  int initialiserCalls = 0;
  // Each fix-up gives a segment, the offset of a far pointer in it, and the target whose selector
  // is written there. The pointer's offset half stays as the constructor set it: data[4] = 2
  // becomes offset 2 in the read-only segment's selector.
  std::array<cwrun::SegmentFixup, 4> fixups{{
      {cwrun::kDataSegment, 4, cwrun::kReadOnlySegment},
      {cwrun::kDataSegment, 8, cwrun::kReadOnlySegment},
      {cwrun::kDataSegment, 12, cwrun::kReadOnlySegment},
      {cwrun::kReadOnlySegment, 5, cwrun::kCodeEntry},
  }};
  std::array<void*, 1> codeEntries{};
  int exported = 0;
  // Both names share one address, which a lookup by either ordinal must return.
  std::array<cwrun::ModuleExport, 2> exports{{{1, "ONE", &exported}, {2, "TWO", &exported}}};
  std::array<uint8_t, 3> resourceBytes{1, 2, 3};
  std::array<cwrun::ModuleResource, 1> resources{{{cwrun::kResourceWindowDefinitions, "FAKE", resourceBytes.data(), 3}}};
  cwrun::ModuleHeader header{};

  // Entry and Initialiser are plain function pointers with no room for an object, so they find
  // theirs here. Only one FakeModule may therefore exist at a time.
  static FakeModule* current;

  static uint16_t Initialiser(uint16_t argument) {
    ++current->initialiserCalls;
    // Adding 100 makes the result traceable: an initialiserResult of 100 means the loader called
    // it with 0.
    return static_cast<uint16_t>(argument + 100);
  }
  static uint16_t Entry(uint16_t instance, uint16_t dataSegment, uint16_t /*heapSize*/) {
    // The record sits at offset 0 of the data segment, whose selector the loader passes in.
    // RegisterModule follows the list pointers through their selectors, so the fix-ups must be
    // applied before the entry runs.
    if (current->registerModule) cwrun::RegisterModule(cwrun::FarPointer{0, dataSegment}, instance);
    return current->entryResult;
  }

  FakeModule() {
    current = this;
    // Record: list pointers at 4, 8 and 12 (selectors from the fix-ups).
    data[4] = 2;
    // The pointers at 4 and 8 must agree on where the entries start, here at 2; the one at 12
    // gives their end, 9. One entry takes the 7 bytes between.
    data[8] = 2;
    data[12] = 9;
    // The initialiser list: a zero lead word at 0, then from 2 the entry's tag 0x1234, its kind 5
    // and a far pointer at 5 to the initialiser, and the end marker 0xFFFF at 9. That makes 11
    // bytes, the size the header gives, though the array has 16.
    readOnly = {0x00, 0x00, 0x34, 0x12, 0x05, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF};
    codeEntries[0] = reinterpret_cast<void*>(&Initialiser);
    // The header points into this very object, so a FakeModule must not be copied or moved. A test
    // that changes an array's contents needs no new header, but a different size or segment has to
    // be set in it.
    header = cwrun::ModuleHeader{
        .magic = cwrun::kModuleHeaderMagic,
        .residentName = "FAKE",
        .heapSize = 64,
        .entry = &Entry,
        .dataSegment = data.data(),
        .dataSegmentSize = static_cast<uint32_t>(data.size()),
        .readOnlySegment = readOnly.data(),
        .readOnlySegmentSize = 11,
        .codeEntries = codeEntries.data(),
        .codeEntryCount = 1,
        .fixups = fixups.data(),
        .fixupCount = static_cast<uint16_t>(fixups.size()),
        .exports = exports.data(),
        .exportCount = static_cast<uint16_t>(exports.size()),
        .resources = resources.data(),
        .resourceCount = static_cast<uint16_t>(resources.size()),
    };
  }
  ~FakeModule() { current = nullptr; }
};
FakeModule* FakeModule::current = nullptr;

TEST(LoadLinkedModule, LoadsStartsAndFreesAModuleOfItsOwn) {
  FakeModule fake;
  auto loaded = cwrun::LoadLinkedModule(fake.header);
  ASSERT_TRUE(loaded) << loaded.Reason();
  cwrun::Module* module = loaded.Value();
  // There is no handle because the module is linked in and no library file was opened for it.
  EXPECT_EQ(module->handle, nullptr);
  EXPECT_EQ(module->residentName, "FAKE");
  EXPECT_EQ(module->instance, module->dataSelector);
  EXPECT_EQ(module->initialiserResult, 100);
  EXPECT_EQ(fake.initialiserCalls, 1);
  // The fix-ups wrote the selectors into the far pointers.
  EXPECT_EQ(PointerAt(fake.data, 4), (cwrun::FarPointer{2, module->readOnlySelector}));
  EXPECT_EQ(PointerAt(fake.data, 12), (cwrun::FarPointer{9, module->readOnlySelector}));
  // The list's own pointer was patched as well: offset 0 of code entry 0, which is Initialiser.
  EXPECT_EQ(PointerAt(fake.readOnly, 5), (cwrun::FarPointer{0, module->codeSelectors.at(0)}));
  EXPECT_EQ(cwrun::LocalHeapOf(module->dataSelector), std::nullopt) << "this entry sets up no heap";
  EXPECT_EQ(cwrun::GetProcAddress(*module, uint16_t{2}), &fake.exported);
  const auto all = cwrun::AllResources();
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.data == fake.resourceBytes.data(); }), 1);

  // Kept aside because the module must not be read once it is freed, and the registration is
  // looked up by this number.
  const uint16_t instance = module->instance;
  cwrun::FreeModule(module);
  EXPECT_FALSE(cwrun::CallModuleInitialiser(instance, 0)) << "the registration outlived the module";
  const auto after = cwrun::AllResources();
  EXPECT_TRUE(std::none_of(after.begin(), after.end(), [&](const auto& r) { return r.data == fake.resourceBytes.data(); }));
}

TEST(LoadLinkedModule, ADataSegmentOfExactly64KiBLoads) {
  FakeModule fake;
  std::vector<uint8_t> data(cwrun::kMaxSegmentSize);
  // The record and list pointers have to be in the larger segment too. The fix-ups then patch this
  // vector, not fake.data, because the header now points here.
  std::copy(fake.data.begin(), fake.data.end(), data.begin());
  fake.header.dataSegment = data.data();
  fake.header.dataSegmentSize = static_cast<uint32_t>(data.size());
  auto loaded = cwrun::LoadLinkedModule(fake.header);
  ASSERT_TRUE(loaded) << loaded.Reason();
  const auto segment = cwrun::SegmentOf(loaded.Value()->dataSelector);
  ASSERT_TRUE(segment);
  // 0x10000 needs 17 bits; a size held in 16 bits would have become 0.
  EXPECT_EQ(segment->size, 0x10000u);
  EXPECT_EQ(fake.initialiserCalls, 1);
  cwrun::FreeModule(loaded.Value());
}

TEST(LoadLinkedModule, MalformedHeadersAreRefusedAndLeaveNothing) {
  struct Case {
    const char* name;
    std::function<void(FakeModule&)> spoil;
    const char* reason;
  };
  // Several cases sit just past a limit. A fix-up at offset 8 of the 11-byte read-only segment
  // would need bytes 8 to 11, while the last one is 10. A data segment of 0x10001 bytes is one
  // over the maximum, and kCodeEntry + 1 asks for a second code entry where there is one.
  const Case cases[] = {
      {"magic", [](FakeModule& f) { f.header.magic = 0; }, "magic"},
      {"resident name", [](FakeModule& f) { f.header.residentName = nullptr; }, "resident name"},
      {"entry", [](FakeModule& f) { f.header.entry = nullptr; }, "no entry"},
      {"data segment", [](FakeModule& f) { f.header.dataSegment = nullptr; }, "data segment"},
      {"data segment too large", [](FakeModule& f) { f.header.dataSegmentSize = 0x10001; }, "data segment"},
      {"code entries missing", [](FakeModule& f) { f.header.codeEntries = nullptr; }, "code entries"},
      {"null code entry", [](FakeModule& f) { f.codeEntries[0] = nullptr; }, "code entry 0"},
      {"fix-up past its segment", [](FakeModule& f) { f.fixups[3].offset = 8; }, "outside its segment"},
      {"fix-up in no segment", [](FakeModule& f) { f.fixups[0].segment = 7; }, "outside its segment"},
      {"fix-up naming no code entry", [](FakeModule& f) { f.fixups[3].target = cwrun::kCodeEntry + 1; }, "names no segment"},
      {"fix-up into a missing read-only segment",
       [](FakeModule& f) {
         f.header.readOnlySegmentSize = 0;
         // Moved into the data segment, past the record's last pointer at 12 to 15. Left at offset
         // 5 of a segment that is now empty, it would be wrong for its place and not for its
         // target.
         f.fixups[3] = {cwrun::kDataSegment, 20, cwrun::kReadOnlySegment};
       },
       "names no segment"},
      {"shared ordinal", [](FakeModule& f) { f.exports[1].ordinal = 1; }, "ordinal 1"},
      {"nameless export", [](FakeModule& f) { f.exports[0].name = nullptr; }, "export 0"},
      {"resource without data", [](FakeModule& f) { f.resources[0].data = nullptr; }, "resource 0"},
  };
  for (const Case& c : cases) {
    // A new module for each case, so that one case's damage does not reach the next.
    FakeModule fake;
    c.spoil(fake);
    const uint16_t before = FirstFreeSelector();
    auto loaded = cwrun::LoadLinkedModule(fake.header);
    ASSERT_FALSE(loaded) << c.name;
    EXPECT_TRUE(Contains(loaded.Reason(), c.reason)) << c.name << ": " << loaded.Reason();
    // The refusal has to come before any of the module's code is started.
    EXPECT_EQ(fake.initialiserCalls, 0) << c.name;
    EXPECT_EQ(FirstFreeSelector(), before) << c.name;
  }
}

TEST(LoadLinkedModule, AnEntryGivingZeroFailsTheLoad) {
  FakeModule fake;
  fake.entryResult = 0;
  const uint16_t before = FirstFreeSelector();
  auto loaded = cwrun::LoadLinkedModule(fake.header);
  ASSERT_FALSE(loaded);
  EXPECT_TRUE(Contains(loaded.Reason(), "FAKE: the library entry failed: the entry returned 0")) << loaded.Reason();
  // The initialiser comes after the entry, so an entry that returns 0 keeps it from running.
  EXPECT_EQ(fake.initialiserCalls, 0);
  EXPECT_EQ(FirstFreeSelector(), before);
  // The entry had already registered the module when it returned 0, so the loader has to undo
  // that. A failed load returns no module to ask for its instance; the selector that was free
  // before the load is used in its place.
  EXPECT_FALSE(cwrun::CallModuleInitialiser(before, 0)) << "the failed module's registration was kept";
}

TEST(LoadLinkedModule, WithoutARegistrationTheModuleCannotStart) {
  FakeModule fake;
  fake.registerModule = false;
  const uint16_t before = FirstFreeSelector();
  // Counted as well as searched below, so that a leftover resource shows up whatever its address.
  const size_t resourcesBefore = cwrun::AllResources().size();
  auto loaded = cwrun::LoadLinkedModule(fake.header);
  ASSERT_FALSE(loaded);
  EXPECT_TRUE(Contains(loaded.Reason(), "cannot start the module")) << loaded.Reason();
  // The failed start leaves nothing of the load behind: its resources, which
  // windows would otherwise be opened from, and its selectors are gone.
  const auto all = cwrun::AllResources();
  EXPECT_EQ(all.size(), resourcesBefore);
  EXPECT_TRUE(std::none_of(all.begin(), all.end(), [&](const auto& r) { return r.data == fake.resourceBytes.data(); }))
      << "the module that did not start left its resources registered";
  EXPECT_EQ(FirstFreeSelector(), before);

  // Not starting it is a load that works: the registration is simply missing.
  auto unstarted = cwrun::LoadLinkedModule(fake.header, cwrun::LoadOptions{.heapSize = std::nullopt, .startModule = false});
  // The same fake serves for a second load, as the fix-ups write the new selectors over those of
  // the failed one.
  ASSERT_TRUE(unstarted) << unstarted.Reason();
  EXPECT_FALSE(cwrun::CallModuleInitialiser(unstarted.Value()->instance, 0));
  cwrun::FreeModule(unstarted.Value());
}

// RegisterModule on a record in segments of our own.
class Registration : public ::testing::Test {
 public:
  // Gives its argument back unchanged while Second adds 1, so the result tells which of them ran
  // last, and order tells the sequence.
  static uint16_t First(uint16_t argument) {
    order.push_back(1);
    return argument;
  }
  static uint16_t Second(uint16_t argument) {
    order.push_back(2);
    return static_cast<uint16_t>(argument + 1);
  }

  void SetUp() override {
    // Static and so shared between tests: calls recorded by an earlier one must go first.
    order.clear();
    dataSelector = cwrun::AllocateSelector(cwrun::Segment{data.data(), static_cast<uint32_t>(data.size())});
    listSelector = cwrun::AllocateSelector(cwrun::Segment{list.data(), static_cast<uint32_t>(list.size())});
    // Code segments of one byte, so offset 0 is the only one inside them and a pointer to the
    // function must name its start.
    codeSelector = cwrun::AllocateSelector(
        cwrun::Segment{reinterpret_cast<uint8_t*>(&First), 1, cwrun::SegmentKind::kCode});
    secondCodeSelector = cwrun::AllocateSelector(
        cwrun::Segment{reinterpret_cast<uint8_t*>(&Second), 1, cwrun::SegmentKind::kCode});
    // A selector of 0 means that none was given out.
    ASSERT_TRUE(dataSelector && listSelector && codeSelector && secondCodeSelector);
    ASSERT_TRUE(cwrun::WriteFarPointer(data, 4, {2, listSelector}));
    ASSERT_TRUE(cwrun::WriteFarPointer(data, 8, {2, listSelector}));
    ASSERT_TRUE(cwrun::WriteFarPointer(data, 12, {9, listSelector}));
    // Same layout as FakeModule's list, but with no loader to apply fix-ups the code selector is
    // written by hand, low byte first, at 7 and 8. The rest of the array becomes zero.
    list = {0x00, 0x00, 0x34, 0x12, 0x05, 0x00, 0x00, static_cast<uint8_t>(codeSelector),
            static_cast<uint8_t>(codeSelector >> 8), 0xFF, 0xFF};
  }
  void TearDown() override {
    // Registrations outlive the fixture and are kept by instance, so this one is dropped before
    // the selectors it refers to.
    cwrun::ForgetRegistration(kInstance);
    for (uint16_t selector : {dataSelector, listSelector, codeSelector, secondCodeSelector}) cwrun::FreeSelector(selector);
  }

  int32_t Register() { return cwrun::RegisterModule(cwrun::FarPointer{0, dataSelector}, kInstance); }

  static constexpr uint16_t kInstance = 0x7777;
  static inline std::vector<int> order;
  std::array<uint8_t, 42> data{};
  // Room for exactly two entries: 2 bytes of lead word, 2 times 7 of entries and 2 of end marker.
  std::array<uint8_t, 18> list{};
  uint16_t dataSelector = 0, listSelector = 0, codeSelector = 0, secondCodeSelector = 0;
};

TEST_F(Registration, FollowsTheRecordToTheInitialiser) {
  ASSERT_NE(Register(), 0) << cwrun::LastRegistrationError();
  auto result = cwrun::CallModuleInitialiser(kInstance, 5);
  ASSERT_TRUE(result) << result.Reason();
  EXPECT_EQ(result.Value(), 5);
  EXPECT_EQ(order, std::vector<int>{1});
}

TEST_F(Registration, SeveralEntriesRunInListOrder) {
  // Two entries of 7 bytes starting at 2 end at 16.
  ASSERT_TRUE(cwrun::WriteFarPointer(data, 12, {16, listSelector}));
  const std::array<uint8_t, 9> second = {0x34, 0x12, 0x05, 0x00, 0x00, static_cast<uint8_t>(secondCodeSelector),
                                         static_cast<uint8_t>(secondCodeSelector >> 8), 0xFF, 0xFF};
  // Starts at 9, over the first list's end marker, and puts the new marker at 16 and 17.
  std::copy(second.begin(), second.end(), list.begin() + 9);
  ASSERT_NE(Register(), 0) << cwrun::LastRegistrationError();
  auto result = cwrun::CallModuleInitialiser(kInstance, 5);
  ASSERT_TRUE(result) << result.Reason();
  // First returns 5 and Second 5 + 1, so 6 is Second's result.
  EXPECT_EQ(result.Value(), 6) << "the last initialiser's result";
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(Registration, MalformedRecordsAreRefused) {
  struct Case {
    const char* name;
    std::function<void(Registration&)> spoil;
  };
  // The length from first to end must be a whole number of 7-byte entries, and at least one: ends
  // at 2 and 8 give 0 and 6 bytes. With the list at 0 and its end at 7 the length is right, but
  // there is no room for the lead word in front of it.
  const Case cases[] = {
      {"two lists", [](Registration& r) { cwrun::WriteFarPointer(r.data, 8, {3, r.listSelector}); }},
      {"end before first", [](Registration& r) { cwrun::WriteFarPointer(r.data, 12, {1, r.listSelector}); }},
      {"end in another segment", [](Registration& r) { cwrun::WriteFarPointer(r.data, 12, {9, r.dataSelector}); }},
      {"no entries", [](Registration& r) { cwrun::WriteFarPointer(r.data, 12, {2, r.listSelector}); }},
      {"part of an entry", [](Registration& r) { cwrun::WriteFarPointer(r.data, 12, {8, r.listSelector}); }},
      {"no lead word",
       [](Registration& r) {
         cwrun::WriteFarPointer(r.data, 4, {0, r.listSelector});
         cwrun::WriteFarPointer(r.data, 8, {0, r.listSelector});
         cwrun::WriteFarPointer(r.data, 12, {7, r.listSelector});
       }},
      {"list past its segment", [](Registration& r) { cwrun::WriteFarPointer(r.data, 12, {0xFFF5, r.listSelector}); }},
      {"list in no segment",
       [](Registration& r) {
         cwrun::WriteFarPointer(r.data, 4, {2, 0xFFFF});
         cwrun::WriteFarPointer(r.data, 8, {2, 0xFFFF});
         cwrun::WriteFarPointer(r.data, 12, {9, 0xFFFF});
       }},
      {"lead word", [](Registration& r) { r.list[0] = 1; }},
      {"end marker", [](Registration& r) { r.list[10] = 0x7F; }},
      {"entry tag", [](Registration& r) { r.list[2] = 0x35; }},
      {"entry kind", [](Registration& r) { r.list[4] = 0x06; }},
      {"initialiser in data", [](Registration& r) { cwrun::WriteFarPointer(r.list, 5, {0, r.dataSelector}); }},
      {"initialiser off its start", [](Registration& r) { cwrun::WriteFarPointer(r.list, 5, {1, r.codeSelector}); }},
      {"initialiser in no segment", [](Registration& r) { cwrun::WriteFarPointer(r.list, 5, {0, 0}); }},
  };
  for (const Case& c : cases) {
    SetUp();
    // With a good registration in place, the empty list of initialisers checked below proves that
    // a refusal removes the old one, not just that it adds nothing.
    ASSERT_NE(Register(), 0) << "the good record first";
    c.spoil(*this);
    EXPECT_EQ(Register(), 0) << c.name;
    EXPECT_FALSE(cwrun::LastRegistrationError().empty()) << c.name;
    EXPECT_TRUE(cwrun::RegisteredInitialisers(kInstance).empty()) << c.name;
    // Registering only reads the list; initialisers run later, through CallModuleInitialiser.
    EXPECT_TRUE(order.empty()) << c.name << ": an initialiser was called";
    TearDown();
  }
}

TEST_F(Registration, ARecordOutsideItsSegmentIsRefused) {
  // From offset 1 only 41 of the segment's 42 bytes are left for the record. In the next line
  // selector 0 names no segment at all.
  EXPECT_EQ(cwrun::RegisterModule(cwrun::FarPointer{1, dataSelector}, kInstance), 0);
  EXPECT_EQ(cwrun::RegisterModule(cwrun::FarPointer{0, 0}, kInstance), 0);
}

}  // namespace
