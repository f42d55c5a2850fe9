// Runs the built veltor binary as a user would, capturing what it prints and how it ends.
#pragma once

#include <string>
#include <vector>

struct BinaryRun {
  int exitStatus = -1;  // 128 + signal when a signal ended it
  std::string out;
  std::string err;
};

BinaryRun RunVeltor(const std::vector<std::string>& arguments);

// A fresh empty folder for one test's files, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }
  // The names of the files in it.
  std::vector<std::string> Files() const;

 private:
  std::string path_;
};
