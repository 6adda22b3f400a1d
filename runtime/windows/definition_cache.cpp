#include "runtime/windows/definition_cache.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>


namespace cwrun {
namespace {

// A definition block as read once: the module key, and the whole block only
// once a window of it is asked for, so that a window is never taken from a
// block that is broken elsewhere. Blocks do not change while they are
// registered; any change to the resources drops what was read.
struct ReadBlock {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  Result<std::string> moduleKey = Error{};
  std::optional<Result<DefinitionBlock>> windows;
};

struct Registered {
  std::vector<StoredDefinitions> stored;
  std::vector<std::unique_ptr<ReadBlock>> read;
};

Registered& TheBlocks() {
  static Registered blocks;
  return blocks;
}

ReadBlock& ReadOnce(const StoredDefinitions& stored) {
  auto& read = TheBlocks().read;
  for (const auto& block : read)
    if (block->data == stored.data && block->size == stored.size) return *block;
  auto block = std::make_unique<ReadBlock>();
  block->data = stored.data;
  block->size = stored.size;
  block->moduleKey = ReadModuleKey({stored.data, stored.size});
  read.push_back(std::move(block));
  return *read.back();
}

const Result<DefinitionBlock>& WholeBlock(ReadBlock& block) {
  if (!block.windows) block.windows = ReadDefinitionBlock({block.data, block.size});
  return *block.windows;
}

}  // namespace

void SetDefinitionBlocks(std::vector<StoredDefinitions> blocks) {
  TheBlocks().stored = std::move(blocks);
  TheBlocks().read.clear();
}

Result<const WindowDefinition*> FindDefinition(std::string_view moduleKey, std::string_view windowKey) {
  std::optional<std::string> failure;
  // A block whose module key cannot be read may be the one asked for.
  std::optional<std::string> unreadable;
  std::string otherKeys;
  for (const StoredDefinitions& stored : TheBlocks().stored) {
    ReadBlock& block = ReadOnce(stored);
    if (!block.moduleKey) {
      if (!unreadable)
        unreadable = "the definition block " + std::string(stored.name != nullptr ? stored.name : "") +
                     " is refused: " + block.moduleKey.Reason();
      continue;
    }
    if (block.moduleKey.Value() != moduleKey) {
      otherKeys += (otherKeys.empty() ? "\"" : ", \"") + block.moduleKey.Value() + "\"";
      continue;
    }
    const Result<DefinitionBlock>& whole = WholeBlock(block);
    if (!whole) {
      failure = whole.Reason();
      continue;
    }
    auto window = ReadWindowDefinition(whole.Value(), windowKey);
    if (window) return window;
    failure = window.Reason();
  }
  if (failure) return Failure("window " + std::string(windowKey) + " of module " + std::string(moduleKey) + ": " + *failure);
  const std::string none = "no window definitions for module " + std::string(moduleKey);
  if (unreadable) return Failure(none + ": " + *unreadable);
  if (!otherKeys.empty()) return Failure(none + " among the loaded blocks, which are for " + otherKeys);
  return Failure("no window definitions for module " + std::string(moduleKey) + " (the library is not loaded)");
}

}  // namespace cwrun
