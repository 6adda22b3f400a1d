#pragma once
// Everything that can be refused is checked here, before the library is
// loaded or a window opens.
#include <optional>

#include "host/clipboard.h"
#include "host/options.h"
#include "host/standard_streams.h"
#include "runtime/base/result.h"
#include "runtime/drivers/script/script.h"

namespace veldrin_host {

constexpr size_t kLongestScript = 1 << 20;

struct PreparedRun {
  Options options;
  std::optional<cwrun::Script> script;  // nullopt: the screen
  std::optional<ClipboardCommand> clipboard;  // set for --clipboard
};

// Standard input is read only for --events -.
cwrun::Result<PreparedRun> PrepareRun(Options options, StandardStreams& streams);

}  // namespace veldrin_host
