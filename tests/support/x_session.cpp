// Test help for the real program on a private X display.
#include "support/x_session.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "support/png_file.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> EnvironmentWith(const std::string& display,
                                         const std::vector<std::string>& extra) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "DISPLAY=", 8) != 0) environment.emplace_back(*entry);
  }
  if (!display.empty()) environment.push_back("DISPLAY=" + display);
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Spawns with the given file actions; -1 when it cannot.
pid_t Spawn(std::vector<std::string> argv, const std::string& display,
            const posix_spawn_file_actions_t* actions, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> environment = EnvironmentWith(display, extra);
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> env = Pointers(environment);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], actions, nullptr, args.data(), env.data()) != 0) return -1;
  return pid;
}

// Reads what arrives on `fd` until it closes or the deadline passes; false on the deadline.
bool ReadAll(int fd, Clock::time_point deadline, std::string& text) {
  char buffer[4096];
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return true;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

void KillAndReap(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

bool ProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string directories(path);
  std::size_t start = 0;
  while (start <= directories.size()) {
    const std::size_t end = std::min(directories.find(':', start), directories.size());
    const std::string candidate = directories.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

std::optional<RgbPicture> ReadPngAsRgb(const std::string& path) {
  const PngPicture png = ReadPng(path);
  if (!png.ok) return std::nullopt;
  RgbPicture picture;
  picture.width = png.width;
  picture.height = png.height;
  picture.rgb.reserve(3 * png.pixels.size());
  for (const Rgb& p : png.pixels) picture.rgb.insert(picture.rgb.end(), {p.r, p.g, p.b});
  return picture;
}

ChildProcess::~ChildProcess() { Kill(); }

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& display,
                         const std::string& outputPath, const std::string& errorPath,
                         const std::vector<std::string>& extra) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_ = Spawn(argv, display, &actions, extra);
  posix_spawn_file_actions_destroy(&actions);
  status_.reset();
  return pid_ > 0;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
  if (status_) return status_;
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = Clock::now() + timeout;
  while (true) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      return status_;
    }
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool ChildProcess::Running() { return !Wait(std::chrono::milliseconds(0)).has_value(); }

void ChildProcess::Kill() {
  KillAndReap(pid_);
  pid_ = -1;
}

XvfbServer::~XvfbServer() { Stop(); }

void XvfbServer::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

bool XvfbServer::Start(int width, int height, std::string& error) {
  // The server picks a free display number itself and writes it to this pipe.
  int fds[2];
  if (pipe(fds) != 0) {
    error = "no pipe";
    return false;
  }
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
                "-noreset"},
               "", &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string number;
  const bool done = pid_ > 0 && ReadAll(fds[0], Clock::now() + std::chrono::seconds(20), number);
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (!done || number.empty()) {
    error = pid_ > 0 ? "Xvfb gave no display number" : "cannot start Xvfb";
    KillAndReap(pid_);
    pid_ = -1;
    return false;
  }
  display_ = ":" + number;
  return true;
}

std::optional<std::string> XvfbServer::Run(const std::vector<std::string>& argv,
                                           std::chrono::milliseconds timeout) const {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  const pid_t pid = Spawn(argv, display_, &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string output;
  const bool done = pid > 0 && ReadAll(fds[0], Clock::now() + timeout, output);
  close(fds[0]);
  if (pid <= 0) return std::nullopt;
  if (!done) {
    KillAndReap(pid);
    return std::nullopt;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

unsigned long XvfbServer::FindWindow(const std::string& name,
                                     std::chrono::milliseconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    // xdotool fails while no window has the name.
    if (auto found = Run({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"})) {
      const unsigned long id = std::strtoul(found->c_str(), nullptr, 10);
      if (id != 0) return id;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

std::optional<RgbPicture> XvfbServer::Screenshot(unsigned long window,
                                                 const std::string& path) const {
  if (!Run({"import", "-window", std::to_string(window), "png:" + path})) return std::nullopt;
  return ReadPngAsRgb(path);
}

bool XvfbServer::TypeKeys(unsigned long window, const std::vector<std::string>& keys) const {
  std::vector<std::string> argv = {"xdotool", "windowfocus", "--sync", std::to_string(window),
                                   "key",     "--delay",     "20"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  return Run(argv).has_value();
}

bool XvfbServer::SendCloseRequest(unsigned long window) const {
  ::Display* x = XOpenDisplay(display_.c_str());
  if (x == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
  XFlush(x);
  XCloseDisplay(x);
  return sent;
}
