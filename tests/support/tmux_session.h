// A real terminal for the tests: a tmux server of its own, on a socket in a folder of its own,
// with one shell in a pane of a given size; text typed and keys pressed into it, raw bytes sent
// as a terminal sends them, and the screen read back and polled until it shows what is wanted.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/test_files.h"

// A plain sh with the prompt "$ ", in UTF-8, on a terminal tmux knows, with none of the test's
// environment.
inline constexpr const char* kPlainShell =
    "env -i PATH=/usr/bin:/bin TERM=screen LANG=C.UTF-8 PS1='$ ' sh";

// The text without the spaces and line ends at its end, as Screen gives a screen.
std::string TrimEnd(std::string text);

class TmuxSession {
 public:
  // The session's name, for the tmux commands that name their target.
  static constexpr const char* kName = "veltor";

  TmuxSession() = default;
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;
  // Ends the server, and with it the shell and whatever it runs.
  ~TmuxSession();

  // Starts the server with one pane of `columns` x `rows` that runs the shell command; false when
  // tmux cannot start.
  bool Start(int columns, int rows, const std::string& shell);

  // Runs tmux with these arguments on this session's server.
  ProcessRun Tmux(const std::vector<std::string>& arguments) const;
  // Types the text as it stands.
  void Type(const std::string& text) const;
  // Presses a key by tmux's name for it: Enter, Escape, C-c, M-o.
  void Press(const std::string& key) const;
  // Writes the bytes to the pane's input as they stand, as a terminal sends its mouse reports.
  void SendBytes(const std::string& bytes) const;
  // Pastes the text as a terminal does: between ESC [ 200 ~ and ESC [ 201 ~ while the program in
  // the pane has bracketed paste on, as it stands otherwise.
  void Paste(const std::string& text) const;
  // The pane's values in tmux's format (display -p), without the line end.
  std::string Display(const std::string& format) const;
  // The pane's characters, without the blanks at the end.
  std::string Screen() const;

  // Polls the screen until the condition holds, up to `patience`; false when it never does.
  bool WaitFor(const std::function<bool(const std::string&)>& condition,
               std::chrono::milliseconds patience);
  // Polls until the screen is `expected`.
  bool WaitForScreen(const std::string& expected, std::chrono::milliseconds patience);
  // Clears the plain shell's screen and waits until it shows its prompt alone, so that what is
  // typed next is not echoed before the screen is cleared.
  bool ClearShellScreen(std::chrono::milliseconds patience);
  // The screen last read by WaitFor.
  const std::string& Last() const { return last_; }

 private:
  ScratchFolder folder_;  // holds the server's socket
  std::string socket_;
  std::string last_;
};
