// tmux run as a child process for every command, on the session's own socket: no shell between,
// so the text typed and the shell command are passed as they stand.
#include "support/tmux_session.h"

#include <cstdio>
#include <thread>

// Every action on the terminal becomes one tmux command run through Tmux, which adds the socket
// that Start chose, so Start has to come first. Typing, pressing and pasting only send input and
// do not wait for the program's answer. A test then calls WaitFor or WaitForScreen, which read the
// screen repeatedly until it matches or time runs out.
std::string TrimEnd(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  return text;
}

TmuxSession::~TmuxSession() {
  // The socket is empty only when Start was never called. The folder member is destroyed after
  // this body, so the socket's path still exists here.
  if (!socket_.empty()) Tmux({"kill-server"});
}

bool TmuxSession::Start(int columns, int rows, const std::string& shell) {
  // In the session's own folder: no other server takes it, and it goes with the folder.
  socket_ = folder_.Path("tmux");
  // The empty configuration file keeps the user's own tmux settings out of the tests.
  return Tmux({"-f", "/dev/null", "new-session", "-d", "-s", kName, "-x", std::to_string(columns),
               "-y", std::to_string(rows), shell})
             .exitStatus == 0;
}

ProcessRun TmuxSession::Tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {"tmux", "-u", "-S", socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProcess(argv);
}

void TmuxSession::Type(const std::string& text) const {
  // With -l the text is literal: "Enter" types five letters, whereas Press would send the key.
  Tmux({"send-keys", "-t", kName, "-l", text});
}

void TmuxSession::Press(const std::string& key) const { Tmux({"send-keys", "-t", kName, key}); }

void TmuxSession::SendBytes(const std::string& bytes) const {
  std::vector<std::string> arguments = {"send-keys", "-t", kName, "-H"};
  for (char byte : bytes) {
    char hex[3];
    // Without the cast a signed char of 0xE9 would widen to ffffffe9 and be cut to "ff".
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
    arguments.emplace_back(hex);
  }
  Tmux(arguments);
}

void TmuxSession::Paste(const std::string& text) const {
  // The "--" lets the text begin with a dash without being taken for an option.
  Tmux({"set-buffer", "-b", "pasted", "--", text});
  Tmux({"paste-buffer", "-p", "-d", "-b", "pasted", "-t", kName});
}

std::string TmuxSession::Display(const std::string& format) const {
  return TrimEnd(Tmux({"display", "-p", "-t", kName, format}).out);
}

std::string TmuxSession::Screen() const {
  return TrimEnd(Tmux({"capture-pane", "-p", "-t", kName}).out);
}

bool TmuxSession::WaitFor(const std::function<bool(const std::string&)>& condition,
                          std::chrono::milliseconds patience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < end) {
    // Kept even when the condition fails, so Last can show what was there at a timeout. With zero
    // patience nothing is read.
    last_ = Screen();
    if (condition(last_)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool TmuxSession::WaitForScreen(const std::string& expected, std::chrono::milliseconds patience) {
  return WaitFor([&expected](const std::string& screen) { return screen == expected; }, patience);
}

bool TmuxSession::ClearShellScreen(std::chrono::milliseconds patience) {
  Type("clear");
  Press("Enter");
  // The prompt is "$ ", but Screen trims the blank.
  return WaitForScreen("$", patience);
}
