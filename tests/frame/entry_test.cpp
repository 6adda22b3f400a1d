// The library entry and the module initialiser, driven through the loader.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "frame/data_segment.h"
#include "runtime/loader/loader_testing.h"
#include "tests/support/loaded_library.h"

namespace {

using veldrin_test::LoadedLibrary;
using veldrin_test::ReadLong;
using veldrin_test::WriteLong;

// Loads the library under different LoadOptions and checks how far its start-up got, using
// process-wide counters for attaching, registering and running the module initialiser. SetUp
// clears the counters, so a test has to load the library itself before reading them. Later tests
// call the initialiser directly: 0 makes it run and reset the exported values, and any other
// argument tried comes back unchanged. The counts hold only if no earlier test has left the
// library loaded.
class LibraryEntry : public ::testing::Test {
 protected:
  void SetUp() override { cwrun::ResetSetupCallCounts(); }
  // The refusal is a process-wide switch. Clearing it here covers a test that an assertion ended
  // early, which would otherwise make later loads fail.
  void TearDown() override { cwrun::SetAttachRefused(false); }
};

TEST_F(LibraryEntry, AttachesRegistersAndStarts) {
  LoadedLibrary library;
  ASSERT_NE(library.module(), nullptr) << library.reason();
  // If the library were already in use, this load would not run the entry again and the counts
  // below would be 0.
  ASSERT_EQ(library.module()->usageCount, 1) << "the library was already loaded by another test";
  const cwrun::SetupCounts counts = cwrun::SetupCallCounts();
  EXPECT_EQ(counts.attach, 1);
  EXPECT_EQ(counts.registerModule, 1);
  EXPECT_EQ(counts.moduleInit, 1);
  EXPECT_EQ(cwrun::RegisteredInitialisers(library.module()->instance).size(), 1u);
  EXPECT_TRUE(cwrun::LastRegistrationError().empty()) << cwrun::LastRegistrationError();
}

TEST_F(LibraryEntry, HeapSizeZeroSkipsTheLocalHeapAndStillLoads) {
  // A size of 0 means no heap at all, not a fallback to the 1024 bytes named in the module header.
  LoadedLibrary library(cwrun::LoadOptions{.heapSize = 0});
  ASSERT_NE(library.module(), nullptr) << library.reason();
  EXPECT_FALSE(cwrun::LocalHeapOf(library.module()->dataSelector));
  EXPECT_EQ(cwrun::SetupCallCounts().attach, 1);
  EXPECT_EQ(cwrun::SetupCallCounts().registerModule, 1);
}

TEST_F(LibraryEntry, AHeapThatDoesNotFitFailsBeforeAttaching) {
  // One byte more than the whole segment, so it cannot fit whatever the segment holds.
  LoadedLibrary library(cwrun::LoadOptions{.heapSize = veldrin::kDataSegmentSize + 1});
  ASSERT_EQ(library.module(), nullptr);
  EXPECT_NE(library.reason().find("local heap"), std::string::npos) << library.reason();
  // The heap is set up before the entry attaches, so a failure there leaves nothing to undo.
  EXPECT_EQ(cwrun::SetupCallCounts().attach, 0);
  EXPECT_EQ(cwrun::SetupCallCounts().registerModule, 0);
}

TEST_F(LibraryEntry, RefusedAttachFailsTheLoadWithoutRegistering) {
  // Has to come before the LoadedLibrary, whose constructor does the loading.
  cwrun::SetAttachRefused(true);
  {
    LoadedLibrary library;
    ASSERT_EQ(library.module(), nullptr);
    EXPECT_NE(library.reason().find("VELDRIN"), std::string::npos) << library.reason();
    EXPECT_NE(library.reason().find("refused to attach"), std::string::npos) << library.reason();
    const cwrun::SetupCounts counts = cwrun::SetupCallCounts();
    // The refused attempt is counted too. The steps after it must not have been reached.
    EXPECT_EQ(counts.attach, 1);
    EXPECT_EQ(counts.registerModule, 0);
    EXPECT_EQ(counts.moduleInit, 0);
  }
  // Nothing of the failed load is left behind: the next one starts afresh.
  cwrun::SetAttachRefused(false);
  LoadedLibrary library;
  ASSERT_NE(library.module(), nullptr) << library.reason();
  // A use left over from the failed load would make this 2.
  EXPECT_EQ(library.module()->usageCount, 1);
}

TEST_F(LibraryEntry, WithoutStartingTheValuesAreZeroAndTheInitialiserWaits) {
  LoadedLibrary library(cwrun::LoadOptions{.heapSize = std::nullopt, .startModule = false});
  ASSERT_NE(library.module(), nullptr) << library.reason();
  EXPECT_EQ(cwrun::SetupCallCounts().moduleInit, 0);
  // Uses the constant offset, because no initialiser has run yet to return it.
  const uint8_t* block = library.DataSegment().data() + veldrin::kExportedBlockOffset;
  EXPECT_EQ(ReadLong(block + 10), 0);
  EXPECT_EQ(ReadLong(block + 14), 0);

  // The initialiser that loading left out can be run later, and it then gives the block's offset
  // and is counted once.
  auto started = cwrun::CallModuleInitialiser(library.module()->instance, 0);
  ASSERT_TRUE(started) << started.Reason();
  EXPECT_EQ(started.Value(), veldrin::kExportedBlockOffset);
  EXPECT_EQ(cwrun::SetupCallCounts().moduleInit, 1);
}

TEST_F(LibraryEntry, InitialiserWithZeroResetsWhatTheHostWrote) {
  LoadedLibrary library;
  ASSERT_NE(library.module(), nullptr) << library.reason();
  void* request = dlsym(library.module()->handle, "$GLOBALREQUEST");
  void* response = dlsym(library.module()->handle, "$GLOBALRESPONSE");
  ASSERT_NE(request, nullptr);
  ASSERT_NE(response, nullptr);
  // Non-zero values, so that the zeros read later can only come from the initialiser.
  WriteLong(request, 42);
  WriteLong(response, -7);
  // The load has already run the initialiser once. Clearing the count leaves just the explicit
  // call below.
  cwrun::ResetSetupCallCounts();

  auto result = cwrun::CallModuleInitialiser(library.module()->instance, 0);
  ASSERT_TRUE(result) << result.Reason();
  EXPECT_EQ(result.Value(), veldrin::kExportedBlockOffset);
  EXPECT_EQ(ReadLong(request), 0);
  EXPECT_EQ(ReadLong(response), 0);
  EXPECT_EQ(cwrun::SetupCallCounts().moduleInit, 1);
}

TEST_F(LibraryEntry, InitialiserWithAnythingElseGivesItBackAndKeepsTheValues) {
  LoadedLibrary library;
  ASSERT_NE(library.module(), nullptr) << library.reason();
  void* request = dlsym(library.module()->handle, "$GLOBALREQUEST");
  void* response = dlsym(library.module()->handle, "$GLOBALRESPONSE");
  WriteLong(request, 0x12345678);
  WriteLong(response, -1);
  cwrun::ResetSetupCallCounts();
  // Covers the smallest non-zero values, the top bit alone and all bits set. None of them may run
  // the initialiser or be altered on the way back.
  for (uint16_t argument : {uint16_t{1}, uint16_t{2}, uint16_t{0x8000}, uint16_t{0xFFFF}}) {
    auto result = cwrun::CallModuleInitialiser(library.module()->instance, argument);
    ASSERT_TRUE(result) << result.Reason();
    EXPECT_EQ(result.Value(), argument);
  }
  // Shows that the calls returned before doing the initialiser's work, which is also why both
  // values written above survive.
  EXPECT_EQ(cwrun::SetupCallCounts().moduleInit, 0);
  EXPECT_EQ(ReadLong(request), 0x12345678);
  EXPECT_EQ(ReadLong(response), -1);
  // Leave the shared values as a fresh load would find them.
  ASSERT_TRUE(cwrun::CallModuleInitialiser(library.module()->instance, 0));
}

}  // namespace
