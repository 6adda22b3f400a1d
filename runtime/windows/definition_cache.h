#pragma once
// Window definitions as read from the registered resources, each block read
// once: reading a block again on every open was most of the cost of an open.
#include <string_view>

#include "runtime/base/result.h"
#include "runtime/definitions/definition.h"

namespace cwrun {

// The window of the block with the module key; the definition stays valid
// until the resources change.
Result<const WindowDefinition*> FindDefinition(std::string_view moduleKey, std::string_view windowKey);

}  // namespace cwrun
