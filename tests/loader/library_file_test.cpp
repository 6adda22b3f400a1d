// The library that is checked is the library that is loaded: one descriptor
// from the check to the system loader, whatever happens to the path meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "runtime/loader/loader.h"
#include "tests/support/elf_image.h"

namespace {

namespace fs = std::filesystem;

class LibraryFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "veldrin-library-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return (folder_ / name).string();
  }
  static const std::string& Library() {
    static const std::string bytes = veldrin_test::ReadWholeFile(VELDRIN_LIBRARY_PATH);
    return bytes;
  }
  fs::path folder_;
};

size_t OpenDescriptors() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// The library's own search path names its folder ($ORIGIN), which a
// descriptor's name does not have: the runtime it needs is the one already loaded.
TEST_F(LibraryFolder, ACopyInAFolderOfItsOwnLoads) {
  const std::string copy = Write("libcopy.so", Library());
  auto loaded = cwrun::LoadModule(copy);
  ASSERT_TRUE(loaded) << loaded.Reason();
  EXPECT_EQ(loaded.Value()->residentName, "VELDRIN");
  EXPECT_NE(cwrun::GetProcAddress(*loaded.Value(), uint16_t{1}), nullptr);
  cwrun::FreeModule(loaded.Value());
}

TEST_F(LibraryFolder, TheSameFileByTwoPathsIsOneModule) {
  const std::string copy = Write("libcopy.so", Library());
  fs::create_symlink(copy, folder_ / "other.so");
  auto first = cwrun::LoadModule(copy);
  ASSERT_TRUE(first) << first.Reason();
  auto second = cwrun::LoadModule((folder_ / "other.so").string());
  ASSERT_TRUE(second) << second.Reason();
  EXPECT_EQ(first.Value(), second.Value());
  EXPECT_EQ(first.Value()->usageCount, 2);
  cwrun::FreeModule(second.Value());
  cwrun::FreeModule(first.Value());
}

TEST_F(LibraryFolder, LoadingAndFreeingKeepsNoDescriptor) {
  const std::string copy = Write("libcopy.so", Library());
  const std::string cut = Write("libcut.so", Library().substr(0, 0x4000));
  const size_t before = OpenDescriptors();
  for (int i = 0; i < 20; ++i) {
    auto loaded = cwrun::LoadModule(copy);
    ASSERT_TRUE(loaded) << loaded.Reason();
    cwrun::FreeModule(loaded.Value());
    EXPECT_FALSE(cwrun::LoadModule(cut));
    EXPECT_FALSE(cwrun::LoadModule("/bin/ls"));
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

// A descriptor number is used again once its file is closed; a library loaded
// by that number before must not answer for the next file.
TEST_F(LibraryFolder, ADescriptorNumberUsedAgainGivesTheNewFile) {
  const std::string runtime = (fs::path(VELDRIN_LIBRARY_PATH).parent_path() / "libcwrun.so").string();
  const std::string copy = Write("libcopy.so", Library());
  for (int i = 0; i < 3; ++i) {
    auto runtimeLoad = cwrun::LoadModule(runtime);
    ASSERT_FALSE(runtimeLoad);
    EXPECT_NE(runtimeLoad.Reason().find("no module header"), std::string::npos) << runtimeLoad.Reason();
    auto loaded = cwrun::LoadModule(copy);
    ASSERT_TRUE(loaded) << loaded.Reason();
    EXPECT_EQ(loaded.Value()->residentName, "VELDRIN");
    cwrun::FreeModule(loaded.Value());
  }
}

TEST_F(LibraryFolder, ABareNameIsRefusedWithoutASearch) {
  Write("libveldrin-copy.so", Library());
  auto loaded = cwrun::LoadModule("libveldrin-copy.so");
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.Reason(),
            "cannot load the library 'libveldrin-copy.so': a name without a '/' is not looked up; give the library's "
            "path, such as './libveldrin-copy.so'");
  auto system = cwrun::LoadModule("libc.so.6");
  EXPECT_FALSE(system);
}

// A whole library and one cut short change places under one name while it is
// loaded again and again: each load works or is refused with the reason.
TEST_F(LibraryFolder, ALibrarySwappedDuringTheLoadIsNeverMappedUnchecked) {
  const std::string name = Write("libswapped.so", Library());
  const std::string other = Write("libother.so", Library().substr(0, 0x4000));
  std::atomic<bool> stop = false;
  std::atomic<int> swaps = 0;
  std::thread swapper([&] {
    while (!stop) {
      ASSERT_EQ(::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE), 0);
      ++swaps;
    }
  });
  int loadedCount = 0, refusedCount = 0;
  for (int i = 0; i < 400; ++i) {
    auto loaded = cwrun::LoadModule(name);
    if (loaded) {
      ++loadedCount;
      EXPECT_EQ(loaded.Value()->residentName, "VELDRIN");
      cwrun::FreeModule(loaded.Value());
    } else {
      ++refusedCount;
      EXPECT_NE(loaded.Reason().find("the file is truncated"), std::string::npos) << loaded.Reason();
    }
  }
  stop = true;
  swapper.join();
  EXPECT_GT(swaps, 0);
  RecordProperty("loaded", loadedCount);
  RecordProperty("refused", refusedCount);
}

}  // namespace
