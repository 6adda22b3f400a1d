#include "host/prepare.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/output.h"
#include "host/quote.h"
#include "runtime/dates.h"

namespace veldrin_host {
namespace {

cwrun::Result<std::string> ReadScriptText(const std::string& events, std::istream& in) {
  if (events != "-") return events;
  std::string text;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<size_t>(in.gcount()));
    if (text.size() > kLongestScript) {
      return cwrun::Failure("the script on standard input is longer than " + std::to_string(kLongestScript) +
                            " bytes");
    }
  }
  if (in.bad()) return cwrun::Failure("cannot read the script from standard input");
  return text;
}

cwrun::Status CheckReadableFile(const std::string& option, const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    return cwrun::Failure("cannot read " + option + " file " + Quote(path) + ": it is a directory");
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return cwrun::Failure("cannot read " + option + " file " + Quote(path) + ": " + std::strerror(errno));
  return cwrun::Success();
}

cwrun::Status CheckSnapshotPath(const std::string& path) {
  std::filesystem::path directory = std::filesystem::path(path).parent_path();
  if (directory.empty()) directory = ".";
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    return cwrun::Failure("cannot write --snapshot " + Quote(path) + ": " + Quote(directory.string()) +
                          " is not a directory");
  }
  if (::access(directory.c_str(), W_OK) != 0) {
    return cwrun::Failure("cannot write --snapshot " + Quote(path) + ": " + std::strerror(errno));
  }
  if (std::filesystem::is_directory(path, error)) {
    return cwrun::Failure("cannot write --snapshot " + Quote(path) + ": it is a directory");
  }
  return cwrun::Success();
}

}  // namespace

cwrun::Result<PreparedRun> PrepareRun(Options options, std::istream& in) {
  PreparedRun run;
  if (options.events) {
    auto text = ReadScriptText(*options.events, in);
    if (!text) return cwrun::Failure(text.Reason());
    auto script = cwrun::ParseScript(text.Value());
    if (!script) return cwrun::Failure("bad script: " + script.Reason());
    run.script = std::move(script).Value();
  }
  if (options.iniFile) {
    if (auto readable = CheckReadableFile("--ini", *options.iniFile); !readable) {
      return cwrun::Failure(readable.Reason());
    }
  }
  if (options.snapshot) {
    if (auto writable = CheckSnapshotPath(*options.snapshot); !writable) return cwrun::Failure(writable.Reason());
  }
  // A format that cannot be printed is refused now rather than after the user chose.
  const cwrun::StandardDate sample = options.date != cwrun::kNoDate ? options.date : cwrun::TodayDate();
  if (auto formatted = FormatChosenDate(sample, options.format); !formatted) {
    return cwrun::Failure(formatted.Reason());
  }
  run.options = std::move(options);
  return run;
}

}  // namespace veldrin_host
