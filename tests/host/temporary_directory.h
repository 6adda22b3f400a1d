/*
 * Gives a test a private place for its files: the constructor makes the directory, File and PathOf
 * give paths inside it, and the destructor deletes the tree.
 */
#pragma once
// A directory of its own for one test, removed with everything in it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace veldrin_host_test {

class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    // mkdtemp writes the unique name over the X's, so path_ is set afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "veldrin-host-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TemporaryDirectory() {
    // With an error code remove_all reports failure without throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name, const std::string& contents) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream(file, std::ios::binary) << contents;
    return file.string();
  }
  std::string PathOf(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace veldrin_host_test
