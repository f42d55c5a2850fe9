// A fake terminal on a pseudo-terminal: it reads what a program sends, answers the questions the
// terminal front end asks at start as a given terminal would (xterm -ti vt340, kitty, plain
// xterm, tmux with or without its passthrough), types keys, and keeps every byte it received.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// How a fake terminal answers: to each query it knows, its reply.
struct FakeAnswers {
  const char* name;
  std::string kitty;             // to kitty's query
  std::string colourRegisters;   // to XTSMGRAPHICS for the registers
  std::string largestPicture;    // to XTSMGRAPHICS for the geometry
  std::string cellSize;          // to CSI 16 t
  std::string windowSize;        // to CSI 14 t
  std::string deviceAttributes;  // to CSI c
  // tmux: the device attributes are its own, and the queries in its passthrough reach the
  // terminal outside (when `passthrough`) or go nowhere.
  bool tmux = false;
  bool passthrough = false;
  FakeAnswers* outside = nullptr;
};

extern const std::string kVt340Attributes;
extern const std::string kXtermAttributes;
// xterm -ti vt340 of 720 x 585 pixels in cells of 6 x 13; kitty of 800 x 600 in cells of
// 10 x 20; a plain xterm, without sixel.
FakeAnswers Vt340();
FakeAnswers Kitty();
FakeAnswers PlainXterm();

// The terminal side of a pseudo-terminal: reads what the program sends, and answers each query
// as it comes, after a delay as a real terminal (or an ssh line) takes.
class FakeTerminal {
 public:
  // A terminal of `columns` x `rows` cells and `width` x `height` pixels (0: not told).
  FakeTerminal(FakeAnswers answers, std::chrono::milliseconds delay, int columns = 80,
               int rows = 24, int width = 0, int height = 0);
  ~FakeTerminal();
  FakeTerminal(const FakeTerminal&) = delete;
  FakeTerminal& operator=(const FakeTerminal&) = delete;

  // The program's side, as a descriptor and as a path to open.
  int Program() const { return slave_; }
  std::string ProgramPath() const;
  // Every byte received so far.
  std::string Received() const;
  // Polls what was received until the condition holds, up to `patience`; false when it never
  // does.
  bool WaitFor(const std::function<bool(const std::string&)>& condition,
               std::chrono::milliseconds patience) const;
  // Types the bytes, as a user's keys.
  void Type(const std::string& bytes) const;
  // Stops reading (as a terminal busy drawing does, so that the program's writes fill the line
  // and wait), or reads again.
  void Hold(bool held) { held_ = held; }
  // Takes a new size, as a window resized does; the program is told by SIGWINCH.
  void Resize(int columns, int rows, int width, int height) const;
  void Stop();

 private:
  void Serve();
  // Takes the whole queries from the front of `pending` and gives the replies to them.
  std::string Answer(std::string& pending) const;

  FakeAnswers answers_;
  std::chrono::milliseconds delay_;
  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<bool> held_{false};
  mutable std::mutex receivedMutex_;
  std::string received_;
  std::thread thread_;
};
