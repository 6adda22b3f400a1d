#pragma once
// Runs the built veldrin command as a shell would, capturing everything.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace veldrin_host_test {

struct CommandRun {
  int status = -1;  // the exit status, or -1 when the command did not exit normally
  std::string out;
  std::string err;
};

// Each setting replaces the variable, or removes it when nullopt. Every run
// starts with no display, today fixed at 2026-12-22 and no initialisation file.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

CommandRun RunCommand(const std::vector<std::string>& arguments, const std::string& input = {},
                      const Environment& environment = {});

std::vector<std::string> Lines(const std::string& text);

}  // namespace veldrin_host_test
