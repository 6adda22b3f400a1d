#pragma once
// Window definitions as read from the registered resources, each block read
// once: reading a block again on every open was most of the cost of an open.
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/base/result.h"
#include "runtime/definitions/definition.h"

namespace cwrun {

// The window of the block with the module key; the definition stays valid
// until the resources change.
Result<const WindowDefinition*> FindDefinition(std::string_view moduleKey, std::string_view windowKey);

// A stored block of window definitions, as a module carries it.
struct StoredDefinitions {
  const char* name = nullptr;  // the resource's name, for messages
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};
// The loader hands down every registered block each time the registered
// resources change; what was read of the earlier ones is dropped.
void SetDefinitionBlocks(std::vector<StoredDefinitions> blocks);

}  // namespace cwrun
