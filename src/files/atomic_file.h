// Output files written whole or not at all: the bytes go to a temporary file beside the target,
// which is renamed over it only once everything has been written.
#pragma once

#include <cstdio>
#include <string>

class AtomicFile {
 public:
  explicit AtomicFile(std::string target) : target_(std::move(target)) {}
  ~AtomicFile() { Abandon(); }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file; returns nullptr and sets Error() when it cannot.
  std::FILE* Open();
  // Flushes, closes and renames the temporary file to the target. Returns false and sets Error()
  // on failure, leaving no file behind.
  bool Commit();
  // Removes the temporary file, if any.
  void Abandon();
  const std::string& Error() const { return error_; }
  const std::string& Target() const { return target_; }

 private:
  std::string target_;
  std::string temporary_;
  std::string error_;
  std::FILE* file_ = nullptr;
};

// Empty when a file could be created at the path (its folder exists and is writable, and the
// path is no folder itself); otherwise the reason.
std::string CheckWritablePath(const std::string& path);
