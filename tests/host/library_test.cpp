/*
 * Checks which library path the command settles on, and what happens when that library cannot be
 * loaded. The LibraryTree tests call LocateLibrary on a temporary bin and lib tree, going down its
 * order of preference: the environment's path, the library beside the command, the installed one.
 * The LoadVeldrin tests cover loading itself, first with a direct call on a missing path, then by
 * running the whole command while a thread keeps swapping its library for a truncated copy.
 */
#include "host/library.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "command_runner.h"
#include "temporary_directory.h"
#include "tests/support/elf_image.h"

namespace veldrin_host {
namespace {

class LibraryTree : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "veldrin-tree-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in this buffer, so `pattern` holds the real
    // path afterwards. root_ is set only once that has succeeded.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "bin");
    std::filesystem::create_directories(root_ / "lib");
  }
  void TearDown() override {
    // With an error_code, remove_all reports a failed cleanup there instead of throwing out of
    // TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::filesystem::path root_;
  // Nothing is created at this path, so the tests that expect it back show that LocateLibrary
  // returns it without its existing.
  const std::filesystem::path installed_ = "/installed/lib/libveldrin.so.1";
};

TEST_F(LibraryTree, TheEnvironmentComesFirst) {
  // The library beside the command exists here too, so the result shows precedence and not a lack
  // of choice.
  std::ofstream(root_ / "lib" / "libveldrin.so") << "x";
  EXPECT_EQ(LocateLibrary(std::string("/elsewhere/libveldrin.so"), root_ / "bin" / "veldrin", installed_),
            "/elsewhere/libveldrin.so");
}

TEST_F(LibraryTree, ThenTheLibraryBesideTheCommand) {
  std::ofstream(root_ / "lib" / "libveldrin.so") << "x";
  EXPECT_EQ(LocateLibrary(std::nullopt, root_ / "bin" / "veldrin", installed_), root_ / "lib" / "libveldrin.so");
  // An empty variable counts as unset.
  EXPECT_EQ(LocateLibrary(std::string(), root_ / "bin" / "veldrin", installed_), root_ / "lib" / "libveldrin.so");
}

TEST_F(LibraryTree, ElseTheInstalledOne) {
  EXPECT_EQ(LocateLibrary(std::nullopt, root_ / "bin" / "veldrin", installed_), installed_);
  EXPECT_EQ(LocateLibrary(std::nullopt, std::filesystem::path(), installed_), installed_);
}

TEST(LoadVeldrin, SaysWhyALibraryCannotBeLoaded) {
  auto loaded = LoadVeldrin("/nonexistent/libveldrin.so");
  ASSERT_FALSE(loaded.Ok());
  EXPECT_TRUE(loaded.Reason().starts_with("cannot load the library")) << loaded.Reason();
  EXPECT_NE(loaded.Reason().find("/nonexistent/libveldrin.so"), std::string::npos) << loaded.Reason();
}

// A whole library and one cut short change places under the name the command
// loads: every run either chooses the date or refuses the library, in one line.
TEST(LoadVeldrin, ALibrarySwappedWhileTheCommandLoadsItIsRefusedOrWhole) {
  veldrin_host_test::TemporaryDirectory directory;
  const std::string library = veldrin_test::ReadWholeFile(VELDRIN_LIBRARY_PATH);
  const std::string name = directory.File("libswapped.so", library);
  // The copy keeps the first 0x4000 bytes, 16384, of the library.
  const std::string other = directory.File("libother.so", library.substr(0, 0x4000));
  std::atomic<bool> stop = false;
  // RENAME_EXCHANGE swaps the two names in one atomic step, so `name` exists at every moment and
  // refers to either the whole file or the short one.
  std::thread swapper([&] {
    while (!stop) ::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
  });
  // How the 150 runs divide depends on scheduling, so the two counts are recorded as properties
  // and not checked.
  int chosen = 0, refused = 0;
  for (int i = 0; i < 150; ++i) {
    const veldrin_host_test::CommandRun run = veldrin_host_test::RunCommand(
        {"calendar", "--date", "2026-05-15", "--events", "key Enter"}, {}, {{"VELDRIN_LIBRARY", name}});
    if (run.status == 0) {
      ++chosen;
      EXPECT_EQ(run.out, "2026-05-15\n");
    } else {
      ++refused;
      EXPECT_EQ(run.status, 2) << veldrin_host_test::Describe(run);
      EXPECT_NE(run.err.find("the file is truncated"), std::string::npos) << veldrin_host_test::Describe(run);
      EXPECT_EQ(veldrin_host_test::Lines(run.err).size(), 1u) << run.err;
    }
  }
  // The flag must be set before the join, or the swapper would loop forever. The checks in the
  // loop above are EXPECTs for a related reason: an ASSERT would return with the thread still
  // joinable, and its destructor would then end the whole program.
  stop = true;
  swapper.join();
  RecordProperty("chosen", chosen);
  RecordProperty("refused", refused);
}

}  // namespace
}  // namespace veldrin_host
