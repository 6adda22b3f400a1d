/*
 * Keeps resolved font files in a small text file between runs and reads back those answers that
 * still hold. Writing puts down a header, the fontconfig variables, stamps of fixed paths, stamps
 * of scanned paths, then face and fallback answers, one per line with tab-separated fields.
 * Reading rebuilds the first part from the present environment and disk and compares it line by
 * line, so the order of lines is part of the format. A mismatch there drops the whole file, while
 * a bad answer line drops only itself. The write side applies the same limits as the parsers, so
 * the two must be changed together.
 */
#include "runtime/render/font_file_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <set>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace cwrun {
namespace {

// Compared whole with the first line on reading, so a file with another header gives no answers; a
// change to the line layout needs a new text here.
constexpr std::string_view kHeader = "veldrin font files 2";
constexpr std::string_view kScanned = "scanned\t";
// Holds for both directions: ReadSmallFile refuses a larger file and WriteFontCache does not
// produce one.
constexpr size_t kLargestCache = 256 * 1024;
constexpr size_t kLongestFace = 256;

// A relative value counts as unset, since the paths built from it are later matched as absolute
// prefixes.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value == '/' ? value : "";
}

std::string Home() { return Environment("HOME"); }

// The variable wins over the home folder: with HOME=/home/u and XDG_CACHE_HOME unset, the fallback
// ".cache" gives "/home/u/.cache". With neither set the result is empty, and callers leave out
// what would lie under it.
std::string UnderHome(const char* variable, const char* fallback) {
  if (std::string set = Environment(variable); !set.empty()) return set;
  const std::string home = Home();
  return home.empty() ? "" : home + "/" + fallback;
}

// Serves two purposes: these folders are stamped as a sign of change, and CacheableIn accepts only
// files below them.
std::vector<std::string> FontFolders(const FontCacheEnvironment& environment) {
  std::vector<std::string> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
  if (!environment.data.empty()) folders.push_back(environment.data + "/fonts");
  if (!environment.home.empty()) folders.push_back(environment.home + "/.fonts");
  return folders;
}

// What fontconfig's answer rests on: its configuration (the system's and the
// user's), its caches and the font folders. A folder's entries are stamped
// too, as conf.d holds links to files edited elsewhere.
std::vector<std::string> StampedPaths(const FontCacheEnvironment& environment) {
  std::vector<std::string> paths = {"/etc/fonts/fonts.conf", "/etc/fonts/conf.d", "/var/cache/fontconfig"};
  const std::string& config = environment.config;
  const std::string& cache = environment.cache;
  if (!config.empty()) {
    paths.push_back(config + "/fontconfig");
    paths.push_back(config + "/fontconfig/fonts.conf");
    paths.push_back(config + "/fontconfig/conf.d");
  }
  if (!cache.empty()) paths.push_back(cache + "/fontconfig");
  if (const std::string& home = environment.home; !home.empty()) {
    paths.push_back(home + "/.fonts.conf");
    paths.push_back(home + "/.fonts.conf.d");
    paths.push_back(home + "/.fontconfig");
  }
  for (const auto& folder : FontFolders(environment)) paths.push_back(folder);
  std::vector<std::string> withEntries;
  for (const auto& path : paths) {
    withEntries.push_back(path);
    // The suffix also matches the user's .fonts.conf.d. A folder that cannot be opened adds no
    // entries, only its own path.
    if (!path.ends_with("conf.d")) continue;
    std::vector<std::string> entries;
    if (DIR* dir = opendir(path.c_str())) {
      while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') entries.push_back(path + "/" + entry->d_name);
      closedir(dir);
    }
    // readdir gives no fixed order, while the stamp lines are compared by position, so the entries
    // need a stable one.
    std::sort(entries.begin(), entries.end());
    withEntries.insert(withEntries.end(), entries.begin(), entries.end());
  }
  return withEntries;
}

// Modification time and size, through links; "-" for nothing there.
std::string StampOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return "-";
  // The nanoseconds are not padded: 1700000000 s and 5 ns with 420 bytes give "1700000000.5:420".
  // That is enough because stamps are only compared for equality.
  return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + ":" +
         std::to_string(info.st_size);
}

// Used by both reader and writer, so a line matches only when path, time and size all agree; a
// path missing both times matches through "-".
std::vector<std::string> CurrentStamps(const std::vector<std::string>& paths) {
  std::vector<std::string> stamps;
  for (const auto& path : paths) stamps.push_back("stamp\t" + StampOf(path) + "\t" + path);
  return stamps;
}

// Tabs and newlines fall below 0x20, so accepted text cannot split a field or a line. The cast
// keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and being refused.
bool PlainText(std::string_view text) {
  return !text.empty() &&
         std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// CacheableIn compares folder prefixes as text; without this, "/usr/share/fonts/../x" would pass
// as lying in the font folder.
bool NoDotSegments(std::string_view path) {
  return path.find("/./") == std::string_view::npos && path.find("/../") == std::string_view::npos &&
         path.find("//") == std::string_view::npos && !path.ends_with("/.") && !path.ends_with("/..");
}

// Empty fields are kept, so "a", tab, tab, "b" gives three and an empty line gives one; the
// parsers rely on exact counts. The views point into the line's storage and must not outlive it.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// The whole text must be digits: "12x", an empty text and "-1" all give none, as does a value
// above the largest.
std::optional<int> Number(std::string_view text, int largest) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > largest) return std::nullopt;
  return value;
}

std::optional<bool> Flag(std::string_view text) {
  if (text == "0") return false;
  if (text == "1") return true;
  return std::nullopt;
}

// font, face, bold, synthetic bold, index, stamp, path
std::optional<std::pair<FontQuery, FontFile>> ParseAnswer(std::string_view line) {
  const auto fields = Fields(line);
  if (fields.size() != 7 || fields[0] != "font" || fields[1].size() > kLongestFace || !PlainText(fields[1]))
    return std::nullopt;
  const auto bold = Flag(fields[2]), synthetic = Flag(fields[3]);
  const auto index = Number(fields[4], 0xFFFF);
  if (!bold || !synthetic || !index) return std::nullopt;
  FontFile file{std::string(fields[6]), *index, *synthetic};
  // CacheableFontFile comes first and requires a regular file, so a missing font is refused before
  // its "-" stamp could be compared.
  if (!CacheableFontFile(file) || StampOf(file.path) != fields[5]) return std::nullopt;
  return std::make_pair(FontQuery{std::string(fields[1]), *bold}, std::move(file));
}

// A language as fontconfig names it: "ja", "zh-tw", or "-" for none.
bool LanguageName(std::string_view text) {
  if (text == "-") return true;
  if (text.empty() || text.size() > 16) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

// from_chars takes neither a "0x" prefix nor, for an unsigned value, a sign. "3042" gives U+3042;
// values above 0x10FFFF are refused.
std::optional<char32_t> CodePoint(std::string_view hex) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
  if (hex.empty() || hex.size() > 6 || error != std::errc() || end != hex.data() + hex.size() || value > 0x10FFFF)
    return std::nullopt;
  return static_cast<char32_t>(value);
}

std::string HexOf(char32_t character) {
  // Eight digits hold any 32-bit value; no terminator is written, so the string is built from the
  // end pointer.
  char digits[8];
  const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<uint32_t>(character), 16);
  return std::string(digits, written.ptr);
}

// fallback, language, bold, character, then "-" for no font, or synthetic
// bold, index, stamp, path
std::optional<std::pair<FallbackQuery, std::optional<FontFile>>> ParseFallback(std::string_view line) {
  const auto fields = Fields(line);
  if ((fields.size() != 5 && fields.size() != 8) || fields[0] != "fallback" || !LanguageName(fields[1]))
    return std::nullopt;
  const auto bold = Flag(fields[2]);
  const auto character = CodePoint(fields[3]);
  if (!bold || !character) return std::nullopt;
  FallbackQuery query{std::string(fields[1]), *character, *bold};
  // Two kinds of none are kept apart: an outer none means the line is refused, an inner one is a
  // remembered answer that no font has the character.
  if (fields.size() == 5) {
    if (fields[4] != "-") return std::nullopt;
    return std::make_pair(std::move(query), std::nullopt);
  }
  const auto synthetic = Flag(fields[4]);
  const auto index = Number(fields[5], 0xFFFF);
  if (!synthetic || !index) return std::nullopt;
  FontFile file{std::string(fields[7]), *index, *synthetic};
  if (!CacheableFontFile(file) || StampOf(file.path) != fields[6]) return std::nullopt;
  return std::make_pair(std::move(query), std::optional<FontFile>(std::move(file)));
}

// Fontconfig's own variables choose the configuration it starts from: an
// answer holds only under the values it was found under. None when a value
// cannot stand in one field.
std::optional<std::string> FontconfigVariables() {
  std::string line = "variables";
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    const char* value = std::getenv(name);
    // Unset and empty read the same, so with none of the three set the line is "variables"
    // followed by three tabs.
    const std::string_view text = value ? value : "";
    if (!text.empty() && (!PlainText(text) || text.size() > 4096))
      return std::nullopt;
    line += "\t" + std::string(text);
  }
  return line;
}

// stamp, path: the path is only looked at, so any absolute one will do.
bool ScannedStampHolds(std::string_view line) {
  const auto fields = Fields(line);
  return fields.size() == 2 && fields[1].starts_with('/') && PlainText(fields[1]) &&
         StampOf(std::string(fields[1])) == fields[0];
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
  // A link as the last part of the path is refused, and the checks below use the open descriptor,
  // so they concern the very file that is read.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> contents;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
      static_cast<size_t>(info.st_size) <= kLargestCache) {
    std::string read(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    for (ssize_t got = 1; done < read.size() && got > 0; done += got > 0 ? static_cast<size_t>(got) : 0)
      got = ::read(fd, read.data() + done, read.size() - done);
    // A file that shrank or failed while being read falls short of its size and gives none rather
    // than a partial text.
    if (done == read.size()) contents = std::move(read);
  }
  close(fd);
  return contents;
}

// Makes the parents only: for "/a/b/file" it tries "/a" and "/a/b", starting past the leading
// slash. Folders already there are accepted through EEXIST.
bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

FontCacheEnvironment CurrentFontCacheEnvironment() {
  return {FontconfigVariables(), Home(), UnderHome("XDG_CONFIG_HOME", ".config"), UnderHome("XDG_CACHE_HOME", ".cache"),
          UnderHome("XDG_DATA_HOME", ".local/share")};
}

std::string FontCachePath() {
  if (!FontconfigVariables()) return "";
  const std::string cache = UnderHome("XDG_CACHE_HOME", ".cache");
  return cache.empty() ? "" : cache + "/veldrin/font-files";
}

bool CacheableFontFile(const FontFile& file) { return CacheableIn(file, CurrentFontCacheEnvironment()); }

bool CacheableIn(const FontFile& file, const FontCacheEnvironment& environment) {
  if (!PlainText(file.path) || file.path.size() > 4096 || !NoDotSegments(file.path)) return false;
  const auto folders = FontFolders(environment);
  const bool inFolder = std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
    // The added slash keeps "/usr/share/fonts-old/x.ttf" from matching "/usr/share/fonts", and the
    // length check demands a name after it.
    return file.path.size() > folder.size() + 1 && file.path.starts_with(folder + "/");
  });
  struct stat info {};
  return inFolder && stat(file.path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FontCacheAnswers ReadFontCacheAnswers(const std::string& path) {
  FontCacheAnswers answers;
  if (path.empty()) return answers;
  const auto contents = ReadSmallFile(path);
  if (!contents) return answers;
  // These views point into contents, which has to live until the answers have been parsed into
  // strings of their own.
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < contents->size();) {
    const size_t end = contents->find('\n', start);
    if (end == std::string::npos) return answers;  // cut off
    lines.push_back(std::string_view(*contents).substr(start, end - start));
    start = end + 1;
  }
  const FontCacheEnvironment environment = CurrentFontCacheEnvironment();
  const auto stamps = CurrentStamps(StampedPaths(environment));
  const auto& variables = environment.variables;
  // The size check also guards the loop below, which indexes two lines past the stamp's number.
  if (!variables || lines.size() < 2 + stamps.size() || lines[0] != kHeader || lines[1] != *variables) return answers;
  for (size_t i = 0; i < stamps.size(); ++i)
    if (lines[2 + i] != stamps[i]) return answers;  // something fontconfig reads has changed
  size_t next = 2 + stamps.size();
  for (; next < lines.size() && lines[next].starts_with(kScanned); ++next)
    if (!ScannedStampHolds(lines[next].substr(kScanned.size()))) return answers;
  for (; next < lines.size(); ++next) {
    // The first field differs between the two kinds, so at most one parser accepts a line; for a
    // repeated query the maps keep the first answer.
    if (auto answer = ParseAnswer(lines[next])) answers.faces.insert(std::move(*answer));
    if (auto fallback = ParseFallback(lines[next])) answers.fallbacks.insert(std::move(*fallback));
  }
  return answers;
}

// Reads the environment on the calling thread and passes no fallbacks, so the file it writes holds
// face answers only.
void WriteFontCache(const std::string& path, const FontAnswers& answers, const std::vector<std::string>& scanned) {
  WriteFontCache(path, answers, scanned, CurrentFontCacheEnvironment());
}

void WriteFontCache(const std::string& path, const FontAnswers& answers, const std::vector<std::string>& scanned,
                    const FontCacheEnvironment& environment, const FallbackAnswers& fallbacks) {
  const auto& variables = environment.variables;
  if (path.empty() || !variables || !MakeFolders(path)) return;
  std::string contents = std::string(kHeader) + "\n" + *variables + "\n";
  const std::vector<std::string> fixed = StampedPaths(environment);
  for (const auto& stamp : CurrentStamps(fixed)) contents += stamp + "\n";
  // Fontconfig may report paths that are already stamped above; the set drops those and repeats
  // within the scanned list.
  std::set<std::string> stamped(fixed.begin(), fixed.end());
  for (const auto& more : scanned)
    if (more.starts_with('/') && PlainText(more) && more.size() <= 4096 && stamped.insert(more).second)
      contents += std::string(kScanned) + StampOf(more) + "\t" + more + "\n";
  for (const auto& [query, file] : answers) {
    // CacheableIn is used with the given environment, as CacheableFontFile would read the
    // process's variables again.
    if (query.first.size() > kLongestFace || !PlainText(query.first) || !CacheableIn(file, environment)) continue;
    contents += "font\t" + query.first + "\t" + (query.second ? "1" : "0") + "\t" + (file.syntheticBold ? "1" : "0") +
                "\t" + std::to_string(file.index) + "\t" + StampOf(file.path) + "\t" + file.path + "\n";
  }
  // Characters past what the file can hold are asked again next time; the faces are kept all the same.
  for (const auto& [query, file] : fallbacks) {
    if (!LanguageName(query.language) || query.character > 0x10FFFF) continue;
    std::string line = "fallback\t" + query.language + "\t" + (query.bold ? "1" : "0") + "\t" + HexOf(query.character);
    if (!file) {
      line += "\t-\n";
    } else if (CacheableIn(*file, environment)) {
      line += "\t" + std::string(file->syntheticBold ? "1" : "0") + "\t" + std::to_string(file->index) + "\t" +
              StampOf(file->path) + "\t" + file->path + "\n";
    } else {
      // A font outside the folders is left out, not written as "-", which would later be read as
      // no font having the character.
      continue;
    }
    if (contents.size() + line.size() > kLargestCache) break;
    contents += line;
  }
  // Reached when the stamps and faces alone pass the limit; the existing file then stays as it is.
  if (contents.size() > kLargestCache) return;
  // The temporary file lies in the same folder, so the rename stays within one file system and
  // replaces the old file in one step.
  std::string temporary = path + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return;
  size_t done = 0;
  for (ssize_t put = 1; done < contents.size() && put > 0; done += put > 0 ? static_cast<size_t>(put) : 0)
    put = write(fd, contents.data() + done, contents.size() - done);
  // close stands first so that the descriptor is released even after a short write; its result
  // counts because a write error may only show there.
  const bool written = close(fd) == 0 && done == contents.size();
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) unlink(temporary.c_str());
}

}  // namespace cwrun
