#pragma once
// A file's whole contents, for tests that look at what was written; empty
// when it cannot be read.
#include <fstream>
#include <iterator>
#include <string>

namespace veldrin_test {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace veldrin_test
