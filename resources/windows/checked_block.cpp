/*
 * Writes a definition block to bytes, reads them back and returns them only if the result equals
 * the block given; a failed write, a failed read or a difference is returned as a failure.
 */
#include "resources/windows/window_tables.h"

namespace veldrin {

cwrun::Result<std::vector<uint8_t>> WriteDefinitionBlockChecked(const cwrun::DefinitionBlock& block) {
  auto bytes = cwrun::WriteDefinitionBlock(block);
  if (!bytes) return bytes;
  auto readBack = cwrun::ReadDefinitionBlock(bytes.Value());
  if (!readBack) return cwrun::Failure("the written block does not read back: " + readBack.Reason());
  if (!(readBack.Value() == block)) return cwrun::Failure("the written block reads back different from its table");
  return bytes;
}

}  // namespace veldrin
