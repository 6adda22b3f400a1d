/*
 * Finds an icon by its bare name in a short list of directories and hands out its decoded pixels.
 * LoadIconImage is the centre: FindIconFile gives the path, ReadIconFile the bytes and DecodeIcon
 * the image, which is then kept in a map by path for the life of the process. IconPixels copies
 * from that same map.
 */
#include "runtime/render/icons.h"

#include "runtime/base/beside_runtime.h"
#include "runtime/render/render_testing.h"

#include "runtime/render/icons/ico_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace cwrun {
namespace {

// An installed runtime finds the icons beside it, wherever the package was
// installed: lib/libcwrun.so and share/veldrin/.
std::string IconsBesideRuntime() {
  // A runtime in /opt/app/lib gives /opt/app/share/veldrin.
  const std::optional<std::filesystem::path> directory = RuntimeDirectory();
  return directory ? (directory->parent_path() / "share" / "veldrin").string() : std::string();
}

// The order is the precedence: FindIconFile stops at the first directory that has the file.
std::vector<std::string> IconDirectories() {
  std::vector<std::string> directories;
  if (std::string beside = IconsBesideRuntime(); !beside.empty()) directories.push_back(beside);
#ifdef VELDRIN_ICON_INSTALL_DIR
  directories.push_back(VELDRIN_ICON_INSTALL_DIR);
#endif
#ifdef VELDRIN_ICON_SOURCE_DIR
  directories.push_back(VELDRIN_ICON_SOURCE_DIR);
#endif
  return directories;
}

// Icons are a few kilobytes; a larger file is no icon of ours.
constexpr off_t kLargestIconFile = 1 << 20;

std::optional<std::vector<uint8_t>> ReadIconFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kLargestIconFile) {
    std::vector<uint8_t> contents(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < contents.size()) {
      const ssize_t got = ::read(fd, contents.data() + done, contents.size() - done);
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    if (done == contents.size()) bytes = std::move(contents);
  }
  close(fd);
  return bytes;
}

// Only a single path component passes, so "../a.ico" and "/a.ico" are refused before being joined
// to a directory.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

std::string FindIconFile(const std::string& name) {
  if (!IsPlainName(name)) return {};
  for (const auto& directory : IconDirectories()) {
    // With an error code the test does not throw; a directory that cannot be looked into counts as
    // not having the file.
    std::error_code error;
    const auto path = std::filesystem::path(directory) / name;
    if (std::filesystem::is_regular_file(path, error)) return path.string();
  }
  return {};
}

const PixelBuffer* LoadIconImage(const std::string& name) {
  const std::string path = FindIconFile(name);
  if (path.empty()) return nullptr;
  // Map nodes stay in place as others are added, so the pointers handed out remain valid. The map
  // is never destroyed, not even at exit.
  static auto* images = new std::map<std::string, std::optional<PixelBuffer>>;
  if (auto found = images->find(path); found != images->end()) return found->second ? &*found->second : nullptr;
  std::optional<PixelBuffer> loaded;
  if (const auto bytes = ReadIconFile(path)) {
    auto decoded = DecodeIcon(bytes->data(), bytes->size());
    if (decoded) {
      IconImage& image = decoded.Value();
      loaded = PixelBuffer{image.width, image.height, std::move(image.pixels)};
    }
  }
  // A failure is kept too, as an empty entry, so a bad file is not read and decoded again on each
  // draw.
  auto& kept = (*images)[path] = std::move(loaded);
  return kept ? &*kept : nullptr;
}

PixelBuffer IconPixels(const std::string& file) {
  const PixelBuffer* image = LoadIconImage(file);
  return image ? *image : PixelBuffer{};
}

}  // namespace cwrun
