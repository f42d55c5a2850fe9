// Output files by what stands at the path, and their names in messages.
#include "files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Where the files named "-" go once standard output is reserved for them: a copy of the
// descriptor it had, or -1 with the reason it could not be copied.
bool standardOutputReserved = false;
int reservedOutput = -1;
int reservedOutputErrno = 0;

// As the kernel bounds a path's links.
constexpr int kMaxLinks = 40;

// "out/a" gives "out", "/a" gives "/" and a bare "a" gives ".", so the result can always be passed
// to stat or joined with a name.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

enum class Way { Replace, InPlace, StandardOutput };

// What DestinationOf decides and Open acts on; way and target mean something only while problem is
// empty.
struct Destination {
  Way way = Way::Replace;
  std::string target;   // for Replace: the file the temporary file is renamed to
  std::string problem;  // why it cannot be written; empty when it can
};

// The path a chain of links ends in: the file they stand for, or the path where nothing stands
// yet when they are dangling.
std::string EndOfLinks(std::string path, std::string& problem) {
  // The extra pass looks at what the fortieth link names, so a chain of 40 links still resolves
  // and one of 41 ends in ELOOP.
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string text(PATH_MAX, '\0');
    const ssize_t length = readlink(path.c_str(), text.data(), text.size());
    if (length < 0) {
      problem = std::strerror(errno);
      return path;
    }
    // readlink adds no terminator, so the length it returns sets where the text ends.
    text.resize(static_cast<std::size_t>(length));
    // A relative link counts from the folder that holds it: "/a/b" naming "c" becomes "/a/c".
    path = !text.empty() && text.front() == '/' ? text : FolderOf(path) + "/" + text;
  }
  problem = std::strerror(ELOOP);
  return path;
}

// Returns the reason the folder cannot take a new file, or an empty string. The folder matters
// because the temporary file is created and renamed in it.
std::string CheckFolder(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return "the folder " + PrintableFileName(folder) + " does not exist";
  }
  if (access(folder.c_str(), W_OK) != 0) {
    return "the folder " + PrintableFileName(folder) + " cannot be written";
  }
  return {};
}

Destination DestinationOf(const std::string& path) {
  Destination destination;
  if (path.empty()) {
    destination.problem = "the file name is empty";
    return destination;
  }
  if (IsStandardOutput(path)) {
    destination.way = Way::StandardOutput;
    // Once output is reserved, the descriptor no longer tells where "-" goes, so Open reports a
    // failed copy from the saved errno instead.
    if (!standardOutputReserved && fcntl(STDOUT_FILENO, F_GETFD) < 0) {
      destination.problem = "standard output is closed";
    }
    return destination;
  }
  struct stat info {};
  // stat follows links, so the kind tested is that of the final file; EndOfLinks then finds its
  // path, since a rename onto the link would replace the link itself.
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      destination.problem = "it is a folder";
    } else if (S_ISREG(info.st_mode)) {
      destination.target = EndOfLinks(path, destination.problem);
      if (destination.problem.empty()) {
        destination.problem = CheckFolder(FolderOf(destination.target));
      }
    } else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode)) {
      destination.way = Way::InPlace;
      if (access(path.c_str(), W_OK) != 0) destination.problem = std::strerror(errno);
    } else {
      destination.problem = S_ISSOCK(info.st_mode) ? "it is a socket" : "it is no file";
    }
    return destination;
  }
  // ENOENT covers both an empty place and a dangling link, where a file can be created. A missing
  // parent folder gives it too, and CheckFolder names that below.
  if (errno != ENOENT) {
    destination.problem = std::strerror(errno);
    return destination;
  }
  destination.target = EndOfLinks(path, destination.problem);
  if (destination.problem.empty()) destination.problem = CheckFolder(FolderOf(destination.target));
  return destination;
}

}  // namespace

bool IsStandardOutput(std::string_view path) {
  if (path == "-") return true;
  if (path.empty() || standardOutputReserved) return false;
  struct stat named {};
  struct stat output {};
  // Device and inode together identify a file, so another name for the same output matches.
  return stat(std::string(path).c_str(), &named) == 0 && fstat(STDOUT_FILENO, &output) == 0 &&
         named.st_dev == output.st_dev && named.st_ino == output.st_ino;
}

std::string OutputFile::Failure(std::string_view reason) const {
  if (path_ == "-") return "cannot write to standard output: " + std::string(reason);
  return "cannot write " + PrintableFileName(path_) + ": " + std::string(reason);
}

bool OutputFile::Fail(std::string_view reason) {
  // The message is built before Abandon, whose library calls could overwrite the text strerror
  // returned.
  error_ = Failure(reason);
  Abandon();
  return false;
}

std::FILE* OutputFile::Open() {
  const Destination destination = DestinationOf(path_);
  if (!destination.problem.empty()) {
    Fail(destination.problem);
    return nullptr;
  }
  int fd = -1;
  switch (destination.way) {
    case Way::StandardOutput:
      if (standardOutputReserved && reservedOutput < 0) {
        Fail(std::strerror(reservedOutputErrno));
        return nullptr;
      }
      // A duplicate is opened so that closing the stream leaves the original descriptor usable for
      // a later "-".
      fd = fcntl(standardOutputReserved ? reservedOutput : STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
      break;
    case Way::InPlace: fd = open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC); break;
    case Way::Replace:
      target_ = destination.target;
      // Being in the target's folder keeps both names on one file system, which rename requires.
      temporary_ = target_ + ".tmp.XXXXXX";
      // mkostemp fills in the X's in place, so temporary_ then holds the real name. On failure it
      // is cleared, leaving Abandon nothing to remove.
      fd = mkostemp(temporary_.data(), O_CLOEXEC);
      if (fd < 0) {
        temporary_.clear();
      } else {
        // mkostemp creates the file for its owner alone; this lets others read the result.
        fchmod(fd, 0644);
      }
      break;
  }
  if (fd < 0) {
    Fail(std::strerror(errno));
    return nullptr;
  }
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    // errno is saved because close may change it.
    const int error = errno;
    close(fd);
    Fail(std::strerror(error));
  }
  return file_;
}

bool OutputFile::Commit() {
  if (file_ == nullptr) {
    // An error already set by Open is kept, as it tells the real cause.
    if (error_.empty()) error_ = Failure("it was never opened");
    Abandon();
    return false;
  }
  // The stream's buffer must reach the kernel before fsync, which knows nothing of bytes still
  // held in the process.
  bool written = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  // Only a file of its own is made to reach the disk before it replaces the old one: devices
  // and pipes have nothing to sync.
  if (written && !temporary_.empty()) written = fsync(fileno(file_)) == 0;
  const int writeErrno = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  // A failed write is reported by its own errno, saved before fclose could replace it; otherwise
  // the errno is that of fclose.
  if (!written || !closed) return Fail(std::strerror(written ? errno : writeErrno));
  if (!temporary_.empty()) {
    // temporary_ is still set here, so a failed rename makes Fail remove the temporary file.
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(std::strerror(errno));
    temporary_.clear();
  }
  return true;
}

// Clearing both members makes a repeated call do nothing, which the destructor relies on after
// Commit or Fail.
void OutputFile::Abandon() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    std::remove(temporary_.c_str());
    temporary_.clear();
  }
}

bool WriteFileBy(const std::string& path, const std::function<std::string(std::FILE*)>& write,
                 std::string& error) {
  OutputFile out(path);
  std::FILE* file = out.Open();
  if (file == nullptr) {
    error = out.Error();
    return false;
  }
  // A reason from the callback drops the output before Commit, so an existing regular file keeps
  // its old contents.
  if (const std::string reason = write(file); !reason.empty()) {
    error = out.Failure(reason);
    out.Abandon();
    return false;
  }
  if (!out.Commit()) {
    error = out.Error();
    return false;
  }
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  return WriteFileBy(
      path,
      [bytes](std::FILE* file) {
        // fwrite may only fill the buffer, so a full disk can show up as late as Commit. Empty
        // bytes count as written and give an empty file.
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()
                   ? std::string()
                   : std::string(std::strerror(errno));
      },
      error);
}

// Shares DestinationOf with Open, so both refuse for the same reasons; Open decides afresh, as the
// path may have changed since.
std::string CheckWritablePath(const std::string& path) { return DestinationOf(path).problem; }

void ReserveStandardOutputForFiles() {
  if (standardOutputReserved) return;
  standardOutputReserved = true;
  // Text already buffered has to leave before the descriptor is redirected, or it would be lost to
  // /dev/null.
  std::fflush(stdout);
  reservedOutput = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (reservedOutput < 0) {
    reservedOutputErrno = errno;
    return;
  }
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere >= 0) {
    // Descriptor 1 stays open on /dev/null, so later prints succeed and no newly opened file can
    // take its number.
    dup2(nowhere, STDOUT_FILENO);
    close(nowhere);
  }
}

std::string PrintableFileName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  const auto escape = [&out](unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The byte 0x1B, for instance, becomes \x1B from its high and low halves.
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  };
  for (std::size_t i = 0; i < name.size();) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x80) {
      if (byte == '\n') {
        out += "\\n";
      } else if (byte == '\t') {
        out += "\\t";
      } else if (byte < 0x20 || byte == 0x7F) {
        escape(byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    // A UTF-8 sequence: its length from the lead byte, then its code point, which must need that
    // length and be no surrogate and no C1 control.
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    // The mask keeps the lead byte's payload: 0xC3 0xA9 has length 2, gives 3, then (3 << 6) |
    // 0x29 = 0xE9.
    char32_t point = byte & (0x7F >> length);
    bool valid = length > 1 && byte < 0xF5 && i + length <= name.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(name[i + k]);
      valid = (next & 0xC0) == 0x80;
      point = (point << 6) | (next & 0x3F);
    }
    // Indexed by length, the least code point that needs it: 0xC0 0xAF decodes to 0x2F, below
    // 0x80, and is refused.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && point >= kLeast[length] && point <= 0x10FFFF &&
            !(point >= 0xD800 && point <= 0xDFFF) && point > 0x9F;
    if (valid) {
      out.append(name.substr(i, length));
      i += length;
    } else {
      // Only one byte is consumed, so a valid character right after a broken lead byte is still
      // shown as it is.
      escape(byte);
      ++i;
    }
  }
  return out;
}
