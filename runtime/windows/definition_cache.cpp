#include "runtime/windows/definition_cache.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/loader/loader.h"
#include "runtime/loader/module_header.h"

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

struct ReadBlocks {
  uint64_t generation = 0;
  std::vector<std::unique_ptr<ReadBlock>> blocks;
};

ReadBlock& ReadOnce(const ModuleResource& resource) {
  static ReadBlocks read;
  if (read.generation != ResourceGeneration()) {
    read.blocks.clear();
    read.generation = ResourceGeneration();
  }
  for (const auto& block : read.blocks)
    if (block->data == resource.data && block->size == resource.size) return *block;
  auto block = std::make_unique<ReadBlock>();
  block->data = resource.data;
  block->size = resource.size;
  block->moduleKey = ReadModuleKey({resource.data, resource.size});
  read.blocks.push_back(std::move(block));
  return *read.blocks.back();
}

const Result<DefinitionBlock>& WholeBlock(ReadBlock& block) {
  if (!block.windows) block.windows = ReadDefinitionBlock({block.data, block.size});
  return *block.windows;
}

}  // namespace

Result<const WindowDefinition*> FindDefinition(std::string_view moduleKey, std::string_view windowKey) {
  std::optional<std::string> failure;
  // A block whose module key cannot be read may be the one asked for.
  std::optional<std::string> unreadable;
  std::string otherKeys;
  for (const ModuleResource& resource : AllResources()) {
    if (resource.type != kResourceWindowDefinitions || resource.data == nullptr) continue;
    ReadBlock& block = ReadOnce(resource);
    if (!block.moduleKey) {
      if (!unreadable)
        unreadable = "the definition block " + std::string(resource.name != nullptr ? resource.name : "") +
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
