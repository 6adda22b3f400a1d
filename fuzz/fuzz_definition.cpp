// The stored-definition reader on arbitrary bytes. Whatever the reader accepts
// must survive the writer: writing what was read, reading that back and
// writing it again gives the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "runtime/definitions/definition.h"
#include "resources/window_keys.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_definition: %s\n", what);
    std::abort();
  }
}

void CheckRoundTrip(const cwrun::DefinitionBlock& block) {
  auto written = cwrun::WriteDefinitionBlock(block);
  if (!written) return;  // too large for 16-bit pointers
  auto reread = cwrun::ReadDefinitionBlock(written.Value());
  Check(reread.Ok(), "the reader refuses what the writer wrote");
  auto rewritten = cwrun::WriteDefinitionBlock(reread.Value());
  Check(rewritten.Ok(), "the writer refuses what it wrote before");
  Check(rewritten.Value() == written.Value(), "writing what was read back changes the bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so that any read past the end is caught.
  std::vector<uint8_t> bytes(data, data + size);
  std::span<const uint8_t> block(bytes.data(), bytes.size());

  auto whole = cwrun::ReadDefinitionBlock(block);
  auto key = cwrun::ReadModuleKey(block);
  if (whole) {
    Check(key.Ok(), "a block is read whole but its module key is refused");
    Check(key.Value() == whole.Value().moduleKey, "the module key differs between the readers");
    for (const auto& window : whole.Value().windows) {
      auto one = cwrun::ReadWindowDefinition(whole.Value(), window.key);
      Check(one.Ok(), "a window of the block read is not found by its key");
    }
    CheckRoundTrip(whole.Value());
    (void)cwrun::ReadWindowDefinition(whole.Value(), veldrin::kCalendarWindowKey);
    (void)cwrun::ReadWindowDefinition(whole.Value(), veldrin::kRegionalWindowKey);
  }
  return 0;
}
