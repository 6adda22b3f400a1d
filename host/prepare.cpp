#include "host/prepare.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "host/quote.h"
#include "runtime/services/dates.h"
#include "runtime/services/ini.h"
#include "runtime/services/names.h"
#include "runtime/base/replace_file.h"

namespace veldrin_host {
namespace {

cwrun::Result<std::string> ReadScriptText(const std::string& events, StandardStreams& streams) {
  if (events != "-") return events;
  std::istream& in = streams.In();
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

enum class IfMissing { Refuse, Allow };

// Opened without blocking, so that a FIFO cannot hang the run; one read shows
// that the contents can really be had (/proc/self/mem opens, but gives EIO).
// Missing is what the runtime takes for no file: ENOENT or ENOTDIR on open,
// which a dangling link gives too; a link loop or no permission is not missing.
cwrun::Status CheckIniFile(const std::string& path, IfMissing ifMissing) {
  const auto refuse = [&](const std::string& why) {
    return cwrun::Failure("cannot read the initialisation file " + Quote(path) + ": " + why);
  };
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    if (missing && ifMissing == IfMissing::Allow) return cwrun::Success();
    return refuse(std::strerror(errno));
  }
  struct stat info {};
  std::string problem;
  if (::fstat(descriptor, &info) != 0) {
    problem = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    problem = "it is a directory";
  } else if (!S_ISREG(info.st_mode)) {
    problem = "it is not a regular file";
  } else if (static_cast<uintmax_t>(info.st_size) > cwrun::kMaxIniBytes) {
    problem = "it is larger than " + std::to_string(cwrun::kMaxIniBytes) +
              " bytes (1 MiB), the most an initialisation file may hold";
  } else if (char byte = 0; ::pread(descriptor, &byte, 1, 0) < 0) {
    problem = std::strerror(errno);
  }
  ::close(descriptor);
  if (!problem.empty()) return refuse(problem);
  return cwrun::Success();
}

// Without --ini, the file the runtime would read, when there is one.
cwrun::Status CheckDefaultIniFile() {
  const std::filesystem::path path = cwrun::DefaultIniPath();
  if (path.empty()) return cwrun::Success();
  return CheckIniFile(path.string(), IfMissing::Allow);
}

// An empty value is no value, as for the runtime.
cwrun::Status CheckFixedToday() {
  const char* fixed = std::getenv("VELDRIN_TODAY");
  if (fixed == nullptr || *fixed == '\0' || cwrun::ParseIsoDate(fixed)) return cwrun::Success();
  return cwrun::Failure("VELDRIN_TODAY must be a date YYYY-MM-DD, not " + Quote(fixed));
}

// Without --names, $VELDRIN_NAMES chooses; a value it cannot take is refused
// here rather than by the dialog call, after the display was opened.
cwrun::Status CheckNamesVariable(const Options& options) {
  if (options.names) return cwrun::Success();
  auto chosen = cwrun::ChosenNamesSetting();
  if (!chosen) return cwrun::Failure(chosen.Reason());
  return cwrun::Success();
}

// What a snapshot would replace must be a regular file or nothing, in a
// directory that takes a new file; the writer checks again when it writes.
cwrun::Status CheckSnapshotPath(const std::string& path, const std::string& what) {
  if (auto target = cwrun::ReplaceableFile(path); !target) {
    return cwrun::Failure("cannot write " + what + " " + Quote(path) + ": " + target.Reason());
  }
  return cwrun::Success();
}

cwrun::Status CheckScriptSnapshots(const cwrun::Script& script) {
  for (const cwrun::ScriptStep& step : script.steps) {
    if (step.kind != cwrun::StepKind::Snapshot) continue;
    const std::string what = "the snapshot of script line " + std::to_string(step.line);
    if (auto writable = CheckSnapshotPath(step.text, what); !writable) return writable;
  }
  return cwrun::Success();
}

}  // namespace

cwrun::Result<PreparedRun> PrepareRun(Options options, StandardStreams& streams) {
  PreparedRun run;
  if (auto today = CheckFixedToday(); !today) return cwrun::Failure(today.Reason());
  if (auto names = CheckNamesVariable(options); !names) return cwrun::Failure(names.Reason());
  if (options.clipboard) {
    run.clipboard = ChooseClipboardCommand();
    if (!run.clipboard) return cwrun::Failure(MissingClipboardTool());
  }
  if (options.events) {
    auto text = ReadScriptText(*options.events, streams);
    if (!text) return cwrun::Failure(text.Reason());
    auto script = cwrun::ParseScript(text.Value());
    if (!script) return cwrun::Failure("bad script: " + script.Reason());
    if (auto writable = CheckScriptSnapshots(script.Value()); !writable) return cwrun::Failure(writable.Reason());
    run.script = std::move(script).Value();
  }
  if (options.command == Command::Calendar1) {
    auto readable = options.iniFile ? CheckIniFile(*options.iniFile, IfMissing::Refuse) : CheckDefaultIniFile();
    if (!readable) return cwrun::Failure(readable.Reason());
  }
  if (options.snapshot) {
    if (auto writable = CheckSnapshotPath(*options.snapshot, "--snapshot"); !writable) return cwrun::Failure(writable.Reason());
  }
  run.options = std::move(options);
  return run;
}

}  // namespace veldrin_host
