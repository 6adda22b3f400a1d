#pragma once
// --clipboard: the handed-over text goes to the desktop's clipboard through
// one of the usual tools, run directly (no shell) with the text on its input.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/result.h"

namespace veldrin_host {

using ClipboardCommand = std::vector<std::string>;  // argv; the first names the program

// wl-copy when $WAYLAND_DISPLAY is set, else xclip or xsel when $DISPLAY is
// set; an empty variable counts as unset. `variable` reads the environment,
// `installed` tells whether a program is on $PATH.
std::optional<ClipboardCommand> ChooseClipboardCommand(
    const std::function<std::optional<std::string>(const char*)>& variable,
    const std::function<bool(const std::string&)>& installed);
std::optional<ClipboardCommand> ChooseClipboardCommand();  // from the process's environment

// Why no command could be chosen: the tools this desktop needs, or that there
// is no display.
std::string MissingClipboardTool(const std::function<std::optional<std::string>(const char*)>& variable);
std::string MissingClipboardTool();  // from the process's environment

// An executable regular file named `program` in one of $PATH's directories.
bool IsOnPath(const std::string& program);

constexpr std::chrono::seconds kClipboardTimeout{10};

// Runs the command with `text` (UTF-8) on its standard input; its output is
// discarded, the first line of its error output is kept for the reason. A
// tool still running after `timeout` is ended with every process it started.
cwrun::Status CopyToClipboard(const ClipboardCommand& command, std::string_view text,
                              std::chrono::milliseconds timeout = kClipboardTimeout);

}  // namespace veldrin_host
