#pragma once
// The library's windows as readable tables; the build writes them in their
// stored form.
#include "runtime/definitions/definition.h"

namespace veldrin {

cwrun::DefinitionBlock CalendarWindowBlock();  // CALWINDOW
cwrun::DefinitionBlock RegionalWindowBlock();  // LABEL

// The stored form of a block, refused unless reading it back gives the block.
cwrun::Result<std::vector<uint8_t>> WriteDefinitionBlockChecked(const cwrun::DefinitionBlock& block);

}  // namespace veldrin
