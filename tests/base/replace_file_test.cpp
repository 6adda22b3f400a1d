/*
 * Runs ReplaceFile on real paths, mostly inside a temporary directory made anew for each test.
 * Each call hands over a writer callback; the tests then check the returned Status, what the
 * target holds and how many entries the directory has. A count above what the test itself created
 * would mean a leftover temporary file.
 */
#include "runtime/base/replace_file.h"
#include "tests/support/file_contents.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace cwrun {
namespace {

namespace fs = std::filesystem;

struct Directory {
  fs::path path;
  Directory() {
    // mkdtemp overwrites the six X in place, so the pattern must be a writable string.
    std::string pattern = (fs::temp_directory_path() / "veldrin-replace-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~Directory() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string Write(const std::string& name, const std::string& contents) const {
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the name is returned.
    std::ofstream(path / name, std::ios::binary) << contents;
    return (path / name).string();
  }
  size_t Count() const { return static_cast<size_t>(std::distance(fs::directory_iterator(path), {})); }
};

Status WriteText(std::FILE* file, const char* text) {
  return std::fputs(text, file) >= 0 ? Success() : Failure("fputs failed");
}

TEST(ReplaceFile, PutsTheNewContentsInPlaceWhole) {
  Directory directory;
  const std::string target = directory.Write("target", "old");
  ASSERT_TRUE(ReplaceFile(target, [](std::FILE* file) { return WriteText(file, "new"); }));
  EXPECT_EQ(veldrin_test::ReadWholeFile(target), "new");
  EXPECT_EQ(directory.Count(), 1u) << "no temporary file is left";
}

TEST(ReplaceFile, AFailedWriteRemovesOnlyItsOwnFile) {
  Directory directory;
  const std::string target = directory.Write("target", "old");
  // The writer fails after putting text into the stream, so the old contents checked below show
  // that a partial write doesn't reach the target.
  const Status failed = ReplaceFile(target, [](std::FILE* file) {
    (void)WriteText(file, "half");
    return Failure("the writer gave up");
  });
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.Reason(), "the writer gave up");
  EXPECT_EQ(veldrin_test::ReadWholeFile(target), "old");
  EXPECT_EQ(directory.Count(), 1u);

  // Without a target beforehand, a failed write must not create one; the single entry is still the
  // first target.
  const std::string absent = (directory.path / "absent").string();
  EXPECT_FALSE(ReplaceFile(absent, [](std::FILE*) { return Failure("no"); }));
  EXPECT_FALSE(fs::exists(absent));
  EXPECT_EQ(directory.Count(), 1u);
}

TEST(ReplaceFile, RefusesWhatIsNoRegularFile) {
  Directory directory;
  const std::string fifo = (directory.path / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string loop = (directory.path / "loop").string();
  // A link to itself can't be resolved, which gives ELOOP.
  fs::create_symlink(loop, loop);
  const struct { std::string path; std::string why; } cases[] = {
      {fifo, "it is not a regular file"},
      {"/dev/null", "it is not a regular file"},
      {directory.path.string(), "it is a directory"},
      {loop, std::strerror(ELOOP)},
      {"", "no file name"},
  };
  for (const auto& c : cases) {
    const Status refused = ReplaceFile(c.path, [](std::FILE* file) { return WriteText(file, "x"); });
    ASSERT_FALSE(refused) << c.path;
    EXPECT_EQ(refused.Reason(), c.why) << c.path;
  }
  // is_symlink examines the link itself, so the loop doesn't matter here.
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_symlink(loop));
  EXPECT_EQ(directory.Count(), 2u);
}

}  // namespace
}  // namespace cwrun
