/*
 * Checks the order in which LocateLibrary settles on a path: the text handed in first, then
 * lib/libveldrin.so next to the command's bin directory, then the installed path. The fixture
 * gives those tests a scratch tree in which the presence of that one file decides between the last
 * two. A separate test needs no tree and checks that a failed LoadVeldrin explains itself.
 */
#include "host/library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace veldrin_host {
namespace {

class LibraryTree : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "veldrin-tree-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, so the pattern must be a writable string,
    // and root_ takes it only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "bin");
    std::filesystem::create_directories(root_ / "lib");
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed cleanup there instead of throwing out of
    // TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::filesystem::path root_;
  // Only compared as a path; the tests create no file there.
  const std::filesystem::path installed_ = "/installed/lib/libveldrin.so.1";
};

// The first path wins as it stands, although the test does not create it and a library does lie
// beside the command.
TEST_F(LibraryTree, TheEnvironmentComesFirst) {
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
  // The lib directory exists but is empty, so the directory alone is not enough to be chosen.
  EXPECT_EQ(LocateLibrary(std::nullopt, root_ / "bin" / "veldrin", installed_), installed_);
  EXPECT_EQ(LocateLibrary(std::nullopt, std::filesystem::path(), installed_), installed_);
}

// Only the opening words and the path are checked, which leaves the wording in between free.
TEST(LoadVeldrin, SaysWhyALibraryCannotBeLoaded) {
  auto loaded = LoadVeldrin("/nonexistent/libveldrin.so");
  ASSERT_FALSE(loaded.Ok());
  EXPECT_TRUE(loaded.Reason().starts_with("cannot load the library")) << loaded.Reason();
  EXPECT_NE(loaded.Reason().find("/nonexistent/libveldrin.so"), std::string::npos) << loaded.Reason();
}

}  // namespace
}  // namespace veldrin_host
