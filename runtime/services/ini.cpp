#include "runtime/services/ini.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace cwrun {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// A value may stand in one pair of quotes, as in the Windows initialisation files.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

struct IniOverride {
  std::mutex lock;
  std::optional<std::filesystem::path> path;
};

IniOverride& Override() {
  static IniOverride state;
  return state;
}

std::optional<std::filesystem::path> CurrentOverride() {
  std::lock_guard guard(Override().lock);
  return Override().path;
}

// Unset and empty read alike.
std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::filesystem::path HomeDirectory() {
  if (std::string home = EnvironmentValue("HOME"); !home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr)
    return found->pw_dir;
  return {};
}

enum class FileState { Missing, Unreadable, Loaded };

struct IniFile {
  FileState state = FileState::Missing;
  std::string content;
};

// A file over kMaxIniBytes is not read at all (a part of it could say what the
// whole does not); whatever is not a regular file (a directory, a pipe, a
// device) is unreadable, so nothing can block or run on forever.
IniFile LoadIniFile(const std::filesystem::path& path) {
  IniFile file;
  if (path.empty()) return file;
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) {
    file.state = errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Unreadable;
    return file;
  }
  file.state = FileState::Unreadable;
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0 &&
      static_cast<uintmax_t>(status.st_size) <= kMaxIniBytes) {
    // One byte more than the limit shows a file that grew past it while read.
    std::string content(kMaxIniBytes + 1, '\0');
    size_t filled = 0;
    bool failed = false;
    while (filled < content.size()) {
      const ssize_t got = read(descriptor, content.data() + filled, content.size() - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) failed = true;
      if (got <= 0) break;
      filled += static_cast<size_t>(got);
    }
    if (!failed && filled <= kMaxIniBytes) {
      content.resize(filled);
      file.state = FileState::Loaded;
      file.content = std::move(content);
    }
  }
  close(descriptor);
  return file;
}

std::optional<std::string> LocaleEntry(std::string_view section, std::string_view entry) {
  if (!SameName(section, "Intl")) return std::nullopt;
  if (SameName(entry, "iDate")) return LocaleIntlDate().order;
  if (SameName(entry, "sDate")) return LocaleIntlDate().separator;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindIniEntry(std::string_view content, std::string_view section,
                                        std::string_view entry) {
  section = Trim(section);
  entry = Trim(entry);
  if (section.empty() || entry.empty()) return std::nullopt;
  if (content.substr(0, kByteOrderMark.size()) == kByteOrderMark) content.remove_prefix(kByteOrderMark.size());
  bool inSection = false;
  while (!content.empty()) {
    const size_t lineEnd = content.find_first_of("\r\n");
    std::string_view line = content.substr(0, lineEnd);
    content.remove_prefix(lineEnd == std::string_view::npos ? content.size() : lineEnd + 1);
    // A zero byte ends what the line says.
    line = Trim(line.substr(0, line.find('\0')));
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // A header without its ']' names no section, so its entries belong to none.
      const size_t close = line.find(']');
      inSection = close != std::string_view::npos && SameName(Trim(line.substr(1, close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    if (SameName(Trim(line.substr(0, equals)), entry)) return std::string(Unquote(Trim(line.substr(equals + 1))));
  }
  return std::nullopt;
}

std::filesystem::path DefaultIniPath() {
  if (auto overridden = CurrentOverride()) return *overridden;
  if (std::string fromEnvironment = EnvironmentValue("VELDRIN_INI"); !fromEnvironment.empty())
    return fromEnvironment;
  // A relative XDG_CONFIG_HOME is to be ignored.
  std::filesystem::path configHome = EnvironmentValue("XDG_CONFIG_HOME");
  if (configHome.empty() || configHome.is_relative()) {
    const std::filesystem::path home = HomeDirectory();
    if (home.empty()) return {};
    configHome = home / ".config";
  }
  return configHome / "veldrin" / "win.ini";
}

void SetDefaultIniOverride(std::optional<std::filesystem::path> path) {
  std::lock_guard guard(Override().lock);
  Override().path = std::move(path);
}

IniLookup LookUpIniEntry(std::string_view section, std::string_view entry, std::string_view file) {
  IniLookup lookup;
  const std::string_view named = Trim(file);
  // Only the default file stands in for the regional settings a machine has;
  // a file someone named, with --ini or by argument, means exactly that file.
  const bool implicitDefault = named.empty() && !CurrentOverride();
  if (named.find('\0') != std::string_view::npos) return lookup;
  lookup.file = named.empty() ? DefaultIniPath() : std::filesystem::path(std::string(named));
  const IniFile loaded = LoadIniFile(lookup.file);
  if (loaded.state == FileState::Loaded) {
    lookup.value = FindIniEntry(loaded.content, section, entry);
  } else if (loaded.state == FileState::Missing && implicitDefault) {
    lookup.value = LocaleEntry(Trim(section), Trim(entry));
    if (lookup.value) lookup.origin = IniOrigin::Locale;
    return lookup;
  }
  if (lookup.value) lookup.origin = IniOrigin::File;
  return lookup;
}

std::string ReadIniEntry(std::string_view section, std::string_view entry, std::string_view defaultValue,
                         std::string_view file) {
  IniLookup lookup = LookUpIniEntry(section, entry, file);
  return lookup.value ? std::move(*lookup.value) : std::string(defaultValue);
}

}  // namespace cwrun
