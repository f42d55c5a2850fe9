// Decoding the bytes a terminal sends for keys: printable keys and control keys as their codes,
// and the escape sequences of cursor, editing and function keys (as xterm, VT220, rxvt, tmux and
// the Linux console send them) as 0 and the PC's scan code. Alt with a key arrives as Esc and the
// key together, and is 0 and the key's Alt code, as on the PC. xterm's SGR mouse reports are
// pointer events, never keys. The terminal's replies to the front end's queries (device
// attributes, graphics attributes, window sizes, kitty's graphics replies) are never keys either,
// and nor is pasted text: a paste between ESC [ 200 ~ and ESC [ 201 ~ (bracketed paste) is
// dropped whole, so that no key in it acts.
#pragma once

#include <array>
#include <cstdint>

#include "pc/keyboard.h"

enum class TerminalInputKind : std::uint8_t {
  Key,
  Interrupt,   // Ctrl-C
  Suspend,     // Ctrl-Z
  EndOfInput,  // Ctrl-D
  Pointer,     // a mouse report
};

// A mouse report, CSI < b ; column ; row M (press or drag) or m (release), as xterm sends it with
// SGR reporting (mode 1006) and button-event tracking (mode 1002).
struct PointerReport {
  enum class Action : std::uint8_t { Press, Drag, Release, Wheel };
  enum Button : std::uint8_t { kLeft = 0, kMiddle = 1, kRight = 2, kNoButton = 3 };
  enum Modifier : std::uint8_t { kShift = 4, kAlt = 8, kCtrl = 16 };

  Action action = Action::Press;
  std::uint8_t button = kLeft;  // pressed, held in a drag or released; kNoButton for the wheel
  std::uint8_t modifiers = 0;   // kShift, kAlt, kCtrl
  int notches = 0;              // the wheel: +1 turned away from the user (up), -1 towards
  int column = 1;               // the pointer's cell, from 1
  int row = 1;
  friend bool operator==(const PointerReport&, const PointerReport&) = default;
};

struct TerminalInput {
  TerminalInputKind kind = TerminalInputKind::Key;
  Key key{};
  PointerReport pointer{};  // for kind Pointer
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
  // True while the bytes so far may still become an escape sequence. A paste waits for its end
  // however long it takes, and counts as pending only while its end may be coming.
  bool Pending() const {
    return state_ == State::Paste ? pasteEndMatched_ > 0 : state_ != State::Ground;
  }
  // No byte came in time: an Esc on its own is the Esc key, a broken sequence is dropped. Call it
  // only after a pause, never between two reads.
  DecodedInputs Expire();

 private:
  enum class State : std::uint8_t {
    Ground,
    Escape,
    Csi,
    LinuxFunction,
    Ss3,
    Mouse,
    Apc,
    ApcEscape,
    Paste
  };

  void FeedGround(std::uint8_t byte, DecodedInputs& out);
  void FinishCsi(std::uint8_t final, DecodedInputs& out);
  void FinishSs3(std::uint8_t final, DecodedInputs& out);
  void FeedMouse(std::uint8_t byte, DecodedInputs& out);
  void FinishMouse(std::uint8_t final, DecodedInputs& out);

  State state_ = State::Ground;
  int parameter_ = 0;           // the first number of a CSI sequence
  bool parameterDone_ = false;  // a ';' ended the first number
  bool csiFresh_ = false;       // nothing came yet after ESC [
  bool ss3Fresh_ = false;       // nothing came yet after ESC O
  // ESC [ followed by '?', '>' or '=': a terminal's reply (ESC [ ? 6 4 ; 4 c), never a key.
  bool csiReply_ = false;
  bool apcFresh_ = false;            // nothing came yet after ESC _
  std::size_t pasteEndMatched_ = 0;  // the bytes of ESC [ 201 ~ that ended the paste so far
  // A mouse report's numbers so far; a report with other bytes in it or not three numbers is
  // dropped.
  std::array<int, 3> mouseNumbers_{};
  int mouseNumber_ = 0;       // which number the digits go to
  bool mouseDigits_ = false;  // the current number has a digit
  bool mouseBroken_ = false;
};
