#include "runtime/base/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "runtime/base/message_text.h"

namespace cwrun {
namespace {

std::string DirectoryOf(const std::string& path) {
  const std::string directory = std::filesystem::path(path).parent_path().string();
  return directory.empty() ? "." : directory;
}

Status CanCreateIn(const std::string& directory) {
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0) {
    if (errno == ENOENT) return Failure(QuoteForMessage(directory, '\'') + " does not exist");
    return Failure(QuoteForMessage(directory, '\'') + ": " + std::strerror(errno));
  }
  if (!S_ISDIR(info.st_mode)) return Failure(QuoteForMessage(directory, '\'') + " is not a directory");
  if (::access(directory.c_str(), W_OK) != 0) return Failure(std::strerror(errno));
  return Success();
}

struct NewFile {
  int descriptor = -1;
  std::string path;
};

// O_EXCL: never a file that someone else made, nor one reached through a link.
Result<NewFile> CreateBeside(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const std::string stem = DirectoryOf(target) + "/.veldrin-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    NewFile file{-1, stem + std::to_string(counter++) + ".tmp"};
    file.descriptor = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file.descriptor >= 0) return file;
    if (errno != EEXIST) return Failure(std::strerror(errno));
  }
  return Failure("no free name for a new file beside it");
}

// Permissions, and the owner where we may set it, of the file being replaced.
void TakeOver(int descriptor, const struct stat& replaced) {
  ::fchmod(descriptor, replaced.st_mode & 07777);
  if (::fchown(descriptor, replaced.st_uid, replaced.st_gid) != 0) {
    // Only a privileged process may give a file away; the file stays ours.
  }
}

Status WriteAndClose(int descriptor, const std::function<Status(std::FILE*)>& write) {
  std::FILE* file = ::fdopen(descriptor, "wb");
  if (file == nullptr) {
    const int error = errno;
    ::close(descriptor);
    return Failure(std::strerror(error));
  }
  Status written = write(file);
  if (written && std::fflush(file) != 0) written = Failure(std::strerror(errno));
  // On disk before it replaces anything, so that a crash cannot leave an empty file in its place.
  if (written && ::fsync(::fileno(file)) != 0) written = Failure(std::strerror(errno));
  if (std::fclose(file) != 0 && written) written = Failure(std::strerror(errno));
  return written;
}

}  // namespace

Result<std::string> ReplaceableFile(const std::string& path) {
  if (path.empty()) return Failure("no file name");
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) {
    // ENOTDIR: a part of the folder is no folder, which the folder's check names.
    if (errno != ENOENT && errno != ENOTDIR) return Failure(std::strerror(errno));
    if (Status directory = CanCreateIn(DirectoryOf(path)); !directory) return Error{directory.Reason()};
    return path;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return Failure(errno == ENOENT ? "it is a symbolic link to nothing" : std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return Failure("it is a directory");
  if (!S_ISREG(info.st_mode)) return Failure("it is not a regular file");
  std::string target = path;
  if (S_ISLNK(link.st_mode)) {
    std::error_code error;
    target = std::filesystem::canonical(path, error).string();
    if (error) return Failure(error.message());
  }
  // The rename could replace a file its owner protected, or split a file
  // from its other names; the user could not have opened it for writing.
  if (::access(target.c_str(), W_OK) != 0) return Failure(std::strerror(errno));
  if (info.st_nlink > 1)
    return Failure("it has " + std::to_string(info.st_nlink) +
                   " hard links, which replacing it would split; write to a new name");
  if (Status directory = CanCreateIn(DirectoryOf(target)); !directory) return Error{directory.Reason()};
  return target;
}

Status ReplaceFile(const std::string& path, const std::function<Status(std::FILE*)>& write) {
  auto target = ReplaceableFile(path);
  if (!target) return Error{target.Reason()};
  auto created = CreateBeside(target.Value());
  if (!created) return Error{created.Reason()};
  const NewFile& file = created.Value();
  if (struct stat replaced {}; ::stat(target.Value().c_str(), &replaced) == 0) TakeOver(file.descriptor, replaced);
  Status written = WriteAndClose(file.descriptor, write);
  if (written && std::rename(file.path.c_str(), target.Value().c_str()) != 0) written = Failure(std::strerror(errno));
  if (!written) ::unlink(file.path.c_str());
  return written;
}

}  // namespace cwrun
