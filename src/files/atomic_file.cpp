// Temporary-file-and-rename output.
#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // "out.gif" gives ".", "/out.gif" gives "/" and "a/b.gif" gives "a".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::FILE* AtomicFile::Open() {
  // Beside the target, so that the rename stays within one file system; mkstemp fills in the X's
  // in place.
  temporary_ = target_ + ".tmp.XXXXXX";
  const int fd = mkstemp(temporary_.data());
  if (fd < 0) {
    error_ = "cannot write " + target_ + ": " + std::strerror(errno);
    // Nothing was created, so Abandon must find no name to remove.
    temporary_.clear();
    return nullptr;
  }
  // mkstemp gives access to the owner alone.
  fchmod(fd, 0644);
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    error_ = "cannot write " + target_ + ": " + std::strerror(errno);
    // Without a stream, Abandon cannot close the descriptor; it only removes the file.
    close(fd);
    Abandon();
  }
  return file_;
}

bool AtomicFile::Commit() {
  // An error left by Open is kept.
  if (file_ == nullptr) {
    if (error_.empty()) error_ = "cannot write " + target_;
    Abandon();
    return false;
  }
  // The flush comes first, as fsync only reaches bytes that have left the stream's buffer.
  const bool written =
      std::fflush(file_) == 0 && std::ferror(file_) == 0 && fsync(fileno(file_)) == 0;
  // fclose may overwrite errno.
  const int savedErrno = errno;
  const bool closed = std::fclose(file_) == 0;
  // The stream is gone even if fclose failed; Abandon must not close it again.
  file_ = nullptr;
  if (!written || !closed) {
    error_ = "cannot write " + target_ + ": " + std::strerror(written ? errno : savedErrno);
    Abandon();
    return false;
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error_ = "cannot write " + target_ + ": " + std::strerror(errno);
    Abandon();
    return false;
  }
  // The destructor's Abandon then has nothing to remove.
  temporary_.clear();
  return true;
}

void AtomicFile::Abandon() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    std::remove(temporary_.c_str());
    temporary_.clear();
  }
}

std::string CheckWritablePath(const std::string& path) {
  if (path.empty()) return "the file name is empty";
  struct stat info {};
  // A path that does not exist yet passes.
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return path + " is a folder";
  const std::string folder = FolderOf(path);
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return "the folder " + folder + " does not exist";
  }
  // Creating and renaming need write permission on the folder, not on an existing target.
  if (access(folder.c_str(), W_OK) != 0) return "the folder " + folder + " cannot be written";
  return {};
}
