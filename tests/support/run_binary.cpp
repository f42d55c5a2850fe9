// Child processes for end-to-end tests.
#include "support/run_binary.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// Starts the binary as a child process with its output sent to files in a scratch folder, waits
// for it to end, then reads the files back into the result. The folder lives until RunVeltor
// returns, so the files must be read before that.
extern char** environ;

namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

BinaryRun RunVeltor(const std::vector<std::string>& arguments) {
  ScratchFolder captures;
  const std::string out = captures.Path("out"), err = captures.Path("err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With empty standard input, a child that reads it meets end of file instead of waiting on the
  // test's terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> argv = {VELTOR_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  // Pointers are taken only once argv is complete, as growing it could move the strings.
  for (auto& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  BinaryRun run;
  pid_t pid = 0;
  // If the spawn fails, exitStatus stays -1 and both texts are empty.
  if (posix_spawn(&pid, VELTOR_BINARY, &actions, nullptr, pointers.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by signal 11 gives 128 + 11 = 139.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadWhole(out);
  run.err = ReadWhole(err);
  return run;
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "veltor-test-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, hence the writable string.
  path_ = mkdtemp(pattern.data());
}

ScratchFolder::~ScratchFolder() { std::filesystem::remove_all(path_); }

std::vector<std::string> ScratchFolder::Files() const {
  std::vector<std::string> names;
  // Lists one level, subfolders included, in no specified order.
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}
