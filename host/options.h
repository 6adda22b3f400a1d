#pragma once
// The command line, parsed into a plain record. Nothing here touches the
// library, the files or the environment.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/base/codes.h"
#include "runtime/render/render.h"
#include "runtime/base/result.h"
#include "runtime/services/names.h"

namespace veldrin_host {

enum class Command { Calendar, Calendar1 };
enum class Action { Run, Help, Version };

struct Options {
  Action action = Action::Run;
  Command command = Command::Calendar;
  cwrun::StandardDate date = cwrun::kNoDate;  // 0: today
  std::optional<std::string> title;           // bytes as given; nullopt: the window's own
  std::optional<std::string> marks;
  std::optional<std::string> iniFile;
  std::optional<std::string> events;          // script text, or "-" for standard input
  bool report = false;
  bool clipboard = false;                     // the handed-over text goes to the clipboard
  std::optional<std::string> format;          // nullopt: YYYY-MM-DD
  std::optional<std::string> snapshot;
  std::optional<int> scale;
  std::optional<std::string> windowSystem;   // "x11" or "wayland": forces that window system
  std::optional<int> timeoutSeconds;          // the dialog closes by itself after them
  std::optional<std::string> attach;          // the host window the dialog belongs to, as given
  std::optional<cwrun::NamesSetting> names;   // nullopt: $VELDRIN_NAMES, else the stored names

  bool operator==(const Options&) const = default;
};

constexpr int kFirstScale = cwrun::kFirstRenderScale;
constexpr int kLastScale = cwrun::kLastRenderScale;
// Two weeks: any longer wait is a mistake, not a timeout.
constexpr int kLongestTimeout = 14 * 24 * 60 * 60;

// The arguments after the program name. Every failure is a usage error whose
// reason is one line meant to follow "veldrin: ".
cwrun::Result<Options> ParseOptions(std::span<const std::string> arguments);

std::string_view CommandName(Command command);

}  // namespace veldrin_host
