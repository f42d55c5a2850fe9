// Decoding the bytes a terminal sends for keys: printable keys and control keys as their codes,
// and the escape sequences of cursor, editing and function keys (as xterm, VT220, rxvt, tmux and
// the Linux console send them) as 0 and the PC's scan code. Alt with a key arrives as Esc and the
// key together, and is 0 and the key's Alt code, as on the PC.
#pragma once

#include <array>
#include <cstdint>

#include "pc/keyboard.h"

enum class TerminalInputKind : std::uint8_t {
  Key,
  Interrupt,   // Ctrl-C
  Suspend,     // Ctrl-Z
  EndOfInput,  // Ctrl-D
};

struct TerminalInput {
  TerminalInputKind kind = TerminalInputKind::Key;
  Key key{};
  friend bool operator==(const TerminalInput&, const TerminalInput&) = default;
};

// What one byte completed: nothing, one input, or two (an Esc that turned out to stand alone,
// and the key after it).
struct DecodedInputs {
  std::array<TerminalInput, 2> inputs{};
  int count = 0;
  void Add(TerminalInput input) { inputs[static_cast<std::size_t>(count++)] = input; }
};

class TerminalKeyDecoder {
 public:
  DecodedInputs Feed(std::uint8_t byte);
  // True while the bytes so far may still become an escape sequence.
  bool Pending() const { return state_ != State::Ground; }
  // No byte came in time: an Esc on its own is the Esc key, a broken sequence is dropped. Call it
  // only after a pause, never between two reads.
  DecodedInputs Expire();

 private:
  enum class State : std::uint8_t { Ground, Escape, Csi, LinuxFunction, Ss3 };

  void FeedGround(std::uint8_t byte, DecodedInputs& out);
  void FinishCsi(std::uint8_t final, DecodedInputs& out);
  void FinishSs3(std::uint8_t final, DecodedInputs& out);

  State state_ = State::Ground;
  int parameter_ = 0;           // the first number of a CSI sequence
  bool parameterDone_ = false;  // a ';' ended the first number
  bool csiFresh_ = false;       // nothing came yet after ESC [
  bool ss3Fresh_ = false;       // nothing came yet after ESC O
};
