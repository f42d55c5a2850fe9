// Child processes started with posix_spawn, or with fork and execve when a limit is to be set in
// the child: everything the child needs is made ready before the fork, so that the child only
// opens, duplicates, sets the limit and executes.
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "support/test_files.h"

// Starts child processes with their streams on files and collects their exit status. Start finds
// the program, builds its arguments and environment and hands them to Spawn, or to ForkWithLimit
// when a file size limit is asked for. Wait reaps the child and stores its status, so that later
// calls can still return it; Stop and Kill end a child that runs on and reap it as well.
// RunProcess puts this together for one run, with scratch files that catch the output.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  for (const std::string& change : changes) {
    const std::string name = NameOf(change);
    // Dropping the old entries first leaves one entry for the name, and lets a later change win
    // over an earlier one.
    std::erase_if(environment, [&](const std::string& e) { return NameOf(e) == name; });
    if (change.find('=') != std::string::npos) environment.push_back(change);
  }
  return environment;
}

// The pointers lead into the strings themselves, so the vector must outlive them and stay
// unchanged. The null at the end is how exec finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

int StatusOf(int waitStatus) {
  // A child ended by SIGKILL, signal 9, gives 137.
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

// In the child: opens `path` on descriptor `fd`, or leaves at once.
void OpenOn(int fd, const char* path, int flags) {
  const int opened = open(path, flags, 0644);
  // _exit, not exit: the forked child must not run the parent's exit handlers or flush its copied
  // buffers.
  if (opened < 0 || dup2(opened, fd) < 0) _exit(127);
  // When open already returned the wanted descriptor, dup2 changed nothing and closing it would
  // undo the work.
  if (opened != fd) close(opened);
}

// Starts the child with posix_spawn, which does not copy this process: what a benchmark times
// stays the child's own. -1 when it cannot.
pid_t Spawn(const std::string& program, std::vector<char*>& args, std::vector<char*>& env,
            const ChildOptions& options) {
  constexpr int kWrite = O_WRONLY | O_CREAT | O_TRUNC;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The files are opened in the child, so this process's own descriptors stay as they are.
  posix_spawn_file_actions_addopen(&actions, 0, options.input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, options.output.c_str(), kWrite, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, options.error.c_str(), kWrite, 0644);
  if (options.extraDescriptor >= 0) {
    posix_spawn_file_actions_addopen(&actions, options.extraDescriptor, options.extraPath.c_str(),
                                     kWrite, 0644);
  }
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), env.data()) != 0) {
    // After a failure the value of pid is unspecified, so it is set back.
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Starts the child with fork, to set the limit on its files in it before it executes.
pid_t ForkWithLimit(const std::string& program, std::vector<char*>& args, std::vector<char*>& env,
                    const ChildOptions& options) {
  const auto limit = static_cast<rlim_t>(options.fileSizeLimit);
  const pid_t pid = fork();
  // The parent leaves here, with the child's id or -1 when the fork failed; the rest runs in the
  // child alone.
  if (pid != 0) return pid;
  constexpr int kWrite = O_WRONLY | O_CREAT | O_TRUNC;
  OpenOn(0, options.input.c_str(), O_RDONLY);
  OpenOn(1, options.output.c_str(), kWrite);
  OpenOn(2, options.error.c_str(), kWrite);
  if (options.extraDescriptor >= 0)
    OpenOn(options.extraDescriptor, options.extraPath.c_str(), kWrite);
  const rlimit fileSize{limit, limit};
  setrlimit(RLIMIT_FSIZE, &fileSize);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  // SIGXFSZ would end the child at its first write past the limit. Ignored, it leaves the write to
  // fail with an error, and an ignored signal stays ignored across execve.
  sigaction(SIGXFSZ, &ignore, nullptr);
  execve(program.c_str(), args.data(), env.data());
  // Reached only when execve fails.
  _exit(127);
}

}  // namespace

std::string FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  if (path == nullptr) return "";
  const std::string directories(path);
  std::size_t start = 0;
  while (start <= directories.size()) {
    // The last directory has no colon after it, so the minimum turns "not found" into the end of
    // the text. For "/bin:/usr/bin" the ends are 4 and 13, and the start of 14 then stops the
    // loop.
    const std::size_t end = std::min(directories.find(':', start), directories.size());
    const std::string candidate = directories.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Start(const std::vector<std::string>& argv, const ChildOptions& options) {
  // An object can be started again: the earlier child is ended and its status dropped first.
  Stop();
  status_.reset();
  if (argv.empty()) return false;
  std::string program = FindProgram(argv[0]);
  if (program.empty()) return false;
  std::vector<std::string> arguments = argv;
  std::vector<std::string> environment = EnvironmentWith(options.environment);
  std::vector<char*> args = Pointers(arguments);
  std::vector<char*> env = Pointers(environment);
  pid_ = options.fileSizeLimit == 0 ? Spawn(program, args, env, options)
                                    : ForkWithLimit(program, args, env, options);
  // Where the kernel gives no pidfd this is -1, and Wait falls back to short sleeps.
  if (pid_ > 0) pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  return pid_ > 0;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
  // A child can be reaped only once, so a later call has to answer from the stored status.
  if (status_) return status_;
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = Clock::now() + timeout;
  while (true) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      Forget();
      status_ = StatusOf(status);
      return status_;
    }
    // Rounded up, so that a remainder of 0.4 ms still counts as 1 ms instead of ending the wait
    // early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    // Looked at only after waitpid, so a timeout of zero still tries once, which Running relies
    // on.
    if (left.count() <= 0) return std::nullopt;
    if (pidfd_ >= 0) {
      pollfd ended{pidfd_, POLLIN, 0};
      // The cap keeps the time within an int; a longer wait, or a poll cut short by a signal, goes
      // round the loop again.
      poll(&ended, 1, static_cast<int>(std::min<long long>(left.count(), 1'000'000)));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

// Once the child is reaped the system may give its id to another process, so the id is dropped to
// keep a later Kill or Stop from signalling a stranger.
void ChildProcess::Forget() {
  if (pidfd_ >= 0) close(pidfd_);
  pidfd_ = -1;
  pid_ = -1;
}

// Goes through Wait, so it also reaps a child that has ended and stores its status.
bool ChildProcess::Running() { return !Wait(std::chrono::milliseconds(0)).has_value(); }

void ChildProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // Blocks without a timeout, since SIGKILL cannot be caught or ignored.
  waitpid(pid_, &status, 0);
  status_ = StatusOf(status);
  Forget();
}

void ChildProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  if (!Wait(std::chrono::seconds(10))) Kill();
}

ProcessRun RunProcess(const std::vector<std::string>& argv, ChildOptions options) {
  // Declared before the child and so destroyed after it: a child that outlasted the wait is
  // stopped first.
  ScratchFolder captures;
  // Replaces the output and error paths a caller may have set; the options are a copy, so the
  // caller's own stay unchanged.
  options.output = captures.Path("out");
  options.error = captures.Path("err");
  ProcessRun run;
  ChildProcess child;
  if (child.Start(argv, options)) run.exitStatus = child.Wait().value_or(-1);
  run.out = ReadWholeFile(options.output);
  run.err = ReadWholeFile(options.error);
  return run;
}

ProcessRun RunVeltor(const std::vector<std::string>& arguments, ChildOptions options) {
  std::vector<std::string> argv = {VELTOR_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProcess(argv, std::move(options));
}
