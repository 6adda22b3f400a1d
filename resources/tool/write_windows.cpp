// Writes the library's windows in their stored form as a C++ source that
// embeds each block as a resource. Each block is read back and compared
// with its table before anything is written.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/definitions/definition.h"
#include "runtime/loader/module_header.h"
#include "resources/windows/window_tables.h"

namespace {

struct StoredBlock {
  std::string windowKey;
  std::vector<uint8_t> bytes;
};

cwrun::Result<StoredBlock> StoreBlock(const cwrun::DefinitionBlock& block) {
  auto bytes = veldrin::WriteDefinitionBlockChecked(block);
  if (!bytes) return cwrun::Failure(bytes.Reason());
  return StoredBlock{block.windows.front().key, std::move(bytes).Value()};
}

std::string EscapedString(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string GeneratedSource(const std::vector<StoredBlock>& blocks) {
  std::ostringstream out;
  out << "// Written by veldrin-windows from resources/windows/; do not edit.\n"
      << "#include \"resources/window_blocks.h\"\n\n"
      << "namespace veldrin {\nnamespace {\n\n";
  for (size_t i = 0; i < blocks.size(); ++i) {
    out << "// " << blocks[i].windowKey << "\n"
        << "const uint8_t kBlock" << i << "[" << blocks[i].bytes.size() << "] = {";
    for (size_t at = 0; at < blocks[i].bytes.size(); ++at) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02x,", blocks[i].bytes[at]);
      out << (at % 16 == 0 ? "\n    " : " ") << byte;
    }
    out << "\n};\n\n";
  }
  out << "}  // namespace\n\n"
      << "const cwrun::ModuleResource kWindowResources[] = {\n";
  for (size_t i = 0; i < blocks.size(); ++i) {
    out << "    {cwrun::kResourceWindowDefinitions, " << EscapedString(blocks[i].windowKey) << ", kBlock"
        << i << ", sizeof kBlock" << i << "},\n";
  }
  out << "};\n"
      << "const size_t kWindowResourceCount = sizeof kWindowResources / sizeof kWindowResources[0];\n\n"
      << "}  // namespace veldrin\n";
  return out.str();
}

// Through a temporary file, so that a failed run leaves no half-written source.
bool WriteFile(const std::string& path, const std::string& text) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: veldrin-windows OUTPUT.cpp\n";
    return 2;
  }
  std::vector<StoredBlock> blocks;
  for (const cwrun::DefinitionBlock& block : {veldrin::CalendarWindowBlock(), veldrin::RegionalWindowBlock()}) {
    auto stored = StoreBlock(block);
    if (!stored) {
      std::cerr << "veldrin-windows: block \"" << block.moduleKey << "\": " << stored.Reason() << "\n";
      return 1;
    }
    blocks.push_back(std::move(stored).Value());
  }
  if (!WriteFile(argv[1], GeneratedSource(blocks))) {
    std::cerr << "veldrin-windows: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
