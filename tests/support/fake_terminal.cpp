// The fake terminal: a thread answering on the pseudo-terminal's master side.
#include "support/fake_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// Plays the terminal's side of a pseudo-terminal from a table of canned replies. A thread reads
// the master side, logs the bytes for the test and gathers them in a pending buffer, from which
// recognised queries are taken off the front and answered after a delay. The test's own thread
// types, resizes, holds and inspects meanwhile; the log is shared under a mutex, and the stop and
// hold flags are atomic. The thread must be joined before the descriptors are closed.
const std::string kVt340Attributes = "\x1b[?63;1;2;3;4;6;8;9;15;16;22;29c";
const std::string kXtermAttributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;29c";

FakeAnswers Vt340() {
  return {"xterm -ti vt340", "",
          "\x1b[?1;0;16S",   "\x1b[?2;0;1000;1000S",
          "\x1b[6;13;6t",    "\x1b[4;585;720t",
          kVt340Attributes};
}
FakeAnswers Kitty() {
  return {"kitty", "\x1b_Gi=31;OK\x1b\\", "", "", "\x1b[6;20;10t", "\x1b[4;600;800t", "\x1b[?62;c"};
}
FakeAnswers PlainXterm() {
  return {"plain xterm", "", "", "", "\x1b[6;13;6t", "\x1b[4;585;720t", kXtermAttributes};
}

namespace {

// Takes one item off the front of the bytes: a tmux wrapper, a known query or a single plain byte.
// True means that length bytes are used up, even if the reply is empty, which is how a terminal
// ignores a query; false means nothing can be taken yet.
bool AnswerOne(const std::string& bytes, const FakeAnswers& answers, std::size_t& length,
               std::string& reply) {
  if (bytes.empty()) return false;
  if (bytes.starts_with("\x1bPtmux;")) {
    const std::size_t end = bytes.find("\x1b\\", 7);
    // A doubled ESC inside: the end is the first ESC \ not preceded by a doubling ESC.
    std::size_t at = 7;
    std::string inner;
    for (; at + 1 < bytes.size(); ++at) {
      if (bytes[at] == '\x1b' && bytes[at + 1] == '\x1b') {
        inner += '\x1b';
        ++at;
      } else if (bytes[at] == '\x1b' && bytes[at + 1] == '\\') {
        break;
      } else {
        inner += bytes[at];
      }
    }
    // An unfinished wrapper stays in the buffer until more bytes arrive. A whole one, such as ESC
    // P tmux; ESC ESC [ c ESC \, stops the loop at index 11, which gives a length of 13 and the
    // inner text ESC [ c.
    if (end == std::string::npos || at + 1 >= bytes.size()) return false;
    length = at + 2;
    // The unwrapped query is answered from the outer terminal's table; without passthrough the
    // wrapper is still consumed, but silently.
    if (answers.tmux && answers.passthrough && answers.outside != nullptr) {
      std::size_t innerLength = 0;
      AnswerOne(inner, *answers.outside, innerLength, reply);
    }
    return true;
  }
  const auto query = [&](const std::string& text, const std::string& answer) {
    if (!bytes.starts_with(text)) return false;
    length = text.size();
    // Under tmux a bare query gets no reply unless it asks for the device attributes; the others
    // must come wrapped to reach the outside.
    reply = answers.tmux && text != "\x1b[c" ? "" : answer;
    return true;
  };
  const std::string kittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  if (query(kittyQuery, answers.kitty) || query("\x1b[?1;1;0S", answers.colourRegisters) ||
      query("\x1b[?2;1;0S", answers.largestPicture) || query("\x1b[16t", answers.cellSize) ||
      query("\x1b[14t", answers.windowSize) || query("\x1b[c", answers.deviceAttributes)) {
    return true;
  }
  // Anything else is a byte the terminal shows.
  length = 1;
  return true;
}

}  // namespace

FakeTerminal::FakeTerminal(FakeAnswers answers, std::chrono::milliseconds delay, int columns,
                           int rows, int width, int height)
    : answers_(std::move(answers)), delay_(delay) {
  termios raw{};
  // Raw mode turns off echo and newline translation, so typed keys and replies do not come back
  // into the log and the program's bytes arrive unaltered.
  cfmakeraw(&raw);
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_xpixel = static_cast<unsigned short>(width);
  size.ws_ypixel = static_cast<unsigned short>(height);
  // On failure no thread is started, which Stop allows for by testing whether there is one to
  // join.
  if (openpty(&master_, &slave_, nullptr, &raw, &size) != 0) return;
  thread_ = std::thread([this] { Serve(); });
}

FakeTerminal::~FakeTerminal() {
  // The thread polls and reads the master descriptor, so it has to be finished before that is
  // closed.
  Stop();
  close(master_);
  close(slave_);
}

std::string FakeTerminal::ProgramPath() const {
  const char* name = ttyname(slave_);
  return name == nullptr ? std::string() : name;
}

std::string FakeTerminal::Received() const {
  const std::lock_guard lock(receivedMutex_);
  return received_;
}

bool FakeTerminal::WaitFor(const std::function<bool(const std::string&)>& condition,
                           std::chrono::milliseconds patience) const {
  const auto end = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < end) {
    // The condition works on a copy, so it may take its time without blocking the reading thread.
    if (condition(Received())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void FakeTerminal::Type(const std::string& bytes) const {
  if (write(master_, bytes.data(), bytes.size()) < 0) return;
}

void FakeTerminal::Resize(int columns, int rows, int width, int height) const {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_xpixel = static_cast<unsigned short>(width);
  size.ws_ypixel = static_cast<unsigned short>(height);
  ioctl(master_, TIOCSWINSZ, &size);
}

void FakeTerminal::Stop() {
  stop_ = true;
  // The joinable test lets a test call Stop itself and the destructor call it again.
  if (thread_.joinable()) thread_.join();
}

void FakeTerminal::Serve() {
  std::string pending;
  while (!stop_) {
    // While held, nothing is read, so the program's output piles up in the line until its writes
    // block.
    if (held_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    pollfd readable{master_, POLLIN, 0};
    // The 10 ms limit lets the loop notice a stop or a hold even when the program sends nothing.
    if (poll(&readable, 1, 10) <= 0) continue;
    char bytes[4096];
    const ssize_t count = read(master_, bytes, sizeof bytes);
    if (count <= 0) continue;
    pending.append(bytes, static_cast<std::size_t>(count));
    {
      const std::lock_guard lock(receivedMutex_);
      received_.append(bytes, static_cast<std::size_t>(count));
    }
    std::string reply = Answer(pending);
    if (!reply.empty()) {
      // The delay is paid once for all the replies to one read, not once per query. The bytes are
      // already logged by then, so a waiting test can see a query before its answer is sent.
      std::this_thread::sleep_for(delay_);
      if (write(master_, reply.data(), reply.size()) < 0) return;
    }
  }
}

std::string FakeTerminal::Answer(std::string& pending) const {
  std::string replies;
  // Ends when the buffer is empty or begins with an unfinished wrapper; each other pass removes at
  // least one byte.
  for (;;) {
    std::size_t length = 0;
    std::string reply;
    if (!AnswerOne(pending, answers_, length, reply)) break;
    replies += reply;
    pending.erase(0, length);
  }
  return replies;
}
