#include "runtime/loader/library_file.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "runtime/base/message_text.h"
#include "runtime/loader/elf_check.h"

namespace cwrun {
namespace {

struct OpenLibraryFile {
  int descriptor;
  dev_t device;
  ino_t inode;
};

std::mutex& FilesLock() {
  static std::mutex lock;
  return lock;
}

std::vector<OpenLibraryFile>& OpenFiles() {
  static std::vector<OpenLibraryFile> files;
  return files;
}

std::string ProcName(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

}  // namespace

Result<std::string> OpenCheckedLibrary(const std::string& path) {
  if (path.find('/') == std::string::npos)
    return Failure("a name without a '/' is not looked up; give the library's path, such as " +
                   QuoteForMessage("./" + path, '\''));
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) return Failure(std::strerror(errno));
  struct stat info {};
  Status checked = ::fstat(descriptor, &info) == 0 ? CheckSharedObjectFile(descriptor) : Failure(std::strerror(errno));
  if (checked && ::access("/proc/self/fd", X_OK) != 0)
    checked = Failure("it cannot be loaded as checked without /proc/self/fd");
  if (!checked) {
    ::close(descriptor);
    return Failure(checked.Reason());
  }

  std::lock_guard<std::mutex> hold(FilesLock());
  auto& files = OpenFiles();
  const auto same = std::find_if(files.begin(), files.end(), [&](const OpenLibraryFile& file) {
    return file.device == info.st_dev && file.inode == info.st_ino;
  });
  if (same != files.end()) {
    // The same file, so the same bytes as just checked, under a name the
    // system loader may already know.
    ::close(descriptor);
    return ProcName(same->descriptor);
  }
  files.push_back({descriptor, info.st_dev, info.st_ino});
  return ProcName(descriptor);
}

void CloseUnusedLibraryFiles() {
  std::lock_guard<std::mutex> hold(FilesLock());
  auto& files = OpenFiles();
  std::erase_if(files, [](const OpenLibraryFile& file) {
    // Gives a library only while one answers to the name or is this file;
    // it reads the headers and maps nothing.
    void* still = dlopen(ProcName(file.descriptor).c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (still != nullptr) {
      dlclose(still);
      return false;
    }
    ::close(file.descriptor);
    return true;
  });
  dlerror();
}

}  // namespace cwrun
