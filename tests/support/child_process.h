// Child processes for the tests and benchmarks: a program started with its standard streams in
// files, an environment of its own and a limit on the files it writes, waited for up to a timeout
// that only guards against a hang; and the built veltor binary run to its end as a user would.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// How long a child may take before a test gives up on it: far beyond any run that works.
inline constexpr std::chrono::milliseconds kHangGuard{120'000};

// The path of a program found on PATH (or `name` itself when it holds a '/'); empty when none.
std::string FindProgram(const std::string& name);

struct ChildOptions {
  std::string input = "/dev/null";
  std::string output = "/dev/null";
  std::string error = "/dev/null";
  // Changes to the environment: "NAME=value" sets NAME, "NAME" alone removes it.
  std::vector<std::string> environment;
  // A file descriptor opened on a file written by the child (for Xvfb's -displayfd), or -1.
  int extraDescriptor = -1;
  std::string extraPath;
  // When not 0, the largest file the child may write; a write past it fails instead of ending
  // the child.
  long fileSizeLimit = 0;
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Stops the child if it still runs.
  ~ChildProcess();

  // Starts `argv` (argv[0] looked up on PATH); false when it cannot.
  bool Start(const std::vector<std::string>& argv, const ChildOptions& options = {});
  // Waits for the end up to `timeout`: the exit status (128 + the signal when a signal ended
  // it), or nullopt if it still runs.
  std::optional<int> Wait(std::chrono::milliseconds timeout = kHangGuard);
  bool Running();
  // Ends the child with SIGKILL.
  void Kill();
  // Asks the child to end with SIGTERM, and kills it if it has not ended within a few seconds.
  void Stop();
  pid_t Pid() const { return pid_; }

 private:
  void Forget();

  pid_t pid_ = -1;
  int pidfd_ = -1;  // readable once the child has ended
  std::optional<int> status_;
};

struct ProcessRun {
  int exitStatus = -1;  // 128 + signal when a signal ended it; -1 when it could not start or hung
  std::string out;
  std::string err;
};

// Runs `argv` to its end with standard input from /dev/null, capturing what it prints.
ProcessRun RunProcess(const std::vector<std::string>& argv, ChildOptions options = {});

// Runs the built veltor binary with these arguments.
ProcessRun RunVeltor(const std::vector<std::string>& arguments, ChildOptions options = {});
