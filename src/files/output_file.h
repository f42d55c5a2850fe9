// The files a run writes, by what stands at the path: a regular file (or nothing) is written whole
// or not at all, through a temporary file beside it that is renamed over it at the end; a symbolic
// link is followed and its target written, the link kept; a device or a FIFO is written into as
// it is; "-" is standard output. A folder, a socket or anything else is refused.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

class OutputFile {
 public:
  explicit OutputFile(std::string path) : path_(std::move(path)) {}
  ~OutputFile() { Abandon(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens what the bytes go to (for a FIFO this waits for a reader); returns nullptr and sets
  // Error() when it cannot.
  std::FILE* Open();
  // Flushes and closes; a temporary file is then renamed to the target. Returns false and sets
  // Error() on failure, leaving no file behind where a temporary one was written.
  bool Commit();
  // Closes without committing; a temporary file is removed. Bytes already sent to a device, a
  // FIFO or standard output stay sent.
  void Abandon();
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }
  // The one line for a failure to write it: "cannot write NAME: reason" (or "cannot write to
  // standard output: reason"), the name as PrintableFileName shows it.
  std::string Failure(std::string_view reason) const;

 private:
  bool Fail(std::string_view reason);

  std::string path_;
  std::string target_;     // what is renamed over: the path, or the target of its links
  std::string temporary_;  // the temporary file beside the target; empty when written in place
  std::string error_;
  std::FILE* file_ = nullptr;
};

// Writes the path as OutputFile does, whole or (for a regular file) not at all, by `write`, which
// returns the reason it failed or an empty string; false with the one line in `error` when it
// cannot.
bool WriteFileBy(const std::string& path, const std::function<std::string(std::FILE*)>& write,
                 std::string& error);
// The same with the bytes.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

// Empty when the path can be written as OutputFile writes it; otherwise the reason, with names
// as PrintableFileName shows them. Opens nothing, so a FIFO is not waited for here.
std::string CheckWritablePath(const std::string& path);

// True for the path "-", standard output, and, until standard output is reserved, for a path to
// the file standard output writes (/dev/stdout, say).
bool IsStandardOutput(std::string_view path);

// From this call on, what the process writes to its standard output goes nowhere (the text
// screen, a farewell line), and only the files named "-" go where standard output went.
void ReserveStandardOutputForFiles();

// A file name as a message quotes it: UTF-8 as it is, control characters and bytes that are no
// UTF-8 as escapes (\n, \t, \xHH), so that the message stays one line a terminal shows as it is.
std::string PrintableFileName(std::string_view name);
