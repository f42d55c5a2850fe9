// The terminal key decoder: a small state machine over ESC, CSI (ESC [) and SS3 (ESC O). Esc
// and a letter or digit together are Alt with that key. ESC [ < begins a mouse report. A CSI
// sequence with a private marker (ESC [ ?, ESC [ >) is a reply, as are ESC [ 4 ; h ; w t and
// ESC [ 6 ; h ; w t, and ESC _ begins a string (kitty's ESC _ G ... ESC \) that runs to ST.
// ESC [ 200 ~ begins a paste, dropped up to ESC [ 201 ~.
#include "frontends/terminal/terminal_keys.h"

#include <string_view>

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::string_view kPasteEnd = "\x1b[201~";
// A mouse report with a larger number is broken: no terminal has so many cells.
constexpr int kLargestMouseNumber = 100000;

TerminalInput CharacterInput(std::uint8_t code) {
  return TerminalInput{TerminalInputKind::Key, CharacterKey(code)};
}
TerminalInput ExtendedInput(std::uint8_t scanCode) {
  return TerminalInput{TerminalInputKind::Key, ExtendedKey(scanCode)};
}

// The scan code of a cursor or editing key by its final letter (CSI or SS3), or 0.
std::uint8_t ScanOfLetter(std::uint8_t final) {
  switch (final) {
    case 'A': return scan::kUp;
    case 'B': return scan::kDown;
    case 'C': return scan::kRight;
    case 'D': return scan::kLeft;
    case 'H': return scan::kHome;
    case 'F': return scan::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return static_cast<std::uint8_t>(scan::kF1 + (final - 'P'));
    default: return 0;
  }
}

// The scan code of a key sent as ESC [ number ~, or 0.
std::uint8_t ScanOfNumber(int number) {
  switch (number) {
    case 1:
    case 7: return scan::kHome;
    case 2: return scan::kIns;
    case 3: return scan::kDel;
    case 4:
    case 8: return scan::kEnd;
    case 5: return scan::kPgUp;
    case 6: return scan::kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return static_cast<std::uint8_t>(scan::kF1 + (number - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return static_cast<std::uint8_t>(scan::kF1 + 5 + (number - 17));
    case 23: return scan::kF11;
    case 24: return scan::kF12;
    default: return 0;
  }
}

}  // namespace

DecodedInputs TerminalKeyDecoder::Feed(std::uint8_t byte) {
  DecodedInputs out;
  switch (state_) {
    case State::Ground: FeedGround(byte, out); break;
    case State::Escape:
      if (byte == '[') {
        state_ = State::Csi;
        parameter_ = 0;
        parameterDone_ = false;
        csiFresh_ = true;
        csiReply_ = false;
      } else if (byte == 'O') {
        state_ = State::Ss3;
        ss3Fresh_ = true;
      } else if (byte == '_') {
        state_ = State::Apc;
        apcFresh_ = true;
      } else if (const std::uint8_t scanCode = AltScanCode(byte); scanCode != 0) {
        // Alt and a key: terminals send Esc and the key at once.
        out.Add(ExtendedInput(scanCode));
        state_ = State::Ground;
      } else {
        // Esc on its own, then whatever came after it.
        out.Add(CharacterInput(kEsc));
        state_ = State::Ground;
        FeedGround(byte, out);
      }
      break;
    case State::Csi:
      if (byte == '[' && csiFresh_) {
        state_ = State::LinuxFunction;
      } else if (byte == '<' && csiFresh_) {
        state_ = State::Mouse;
        mouseNumbers_ = {};
        mouseNumber_ = 0;
        mouseDigits_ = false;
        mouseBroken_ = false;
      } else if ((byte == '?' || byte == '>' || byte == '=') && csiFresh_) {
        csiReply_ = true;
      } else if (byte < 0x20) {
        state_ = State::Ground;  // a broken sequence; the control key still counts
        FeedGround(byte, out);
      } else if (byte >= 0x80) {
        state_ = State::Ground;
      } else if (byte >= '0' && byte <= '9') {
        if (!parameterDone_ && parameter_ < 1000) parameter_ = parameter_ * 10 + (byte - '0');
      } else if (byte == ';') {
        parameterDone_ = true;
      } else if ((byte >= 0x40 && byte <= 0x7E) || byte == '$') {
        FinishCsi(byte, out);  // '$': rxvt's Shift with an editing or function key
      }
      csiFresh_ = false;
      break;
    case State::LinuxFunction:
      // The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
      if (byte >= 'A' && byte <= 'E')
        out.Add(ExtendedInput(static_cast<std::uint8_t>(scan::kF1 + (byte - 'A'))));
      state_ = State::Ground;
      break;
    case State::Ss3:
      ss3Fresh_ = false;
      if ((byte >= '0' && byte <= '9') || byte == ';') break;  // modifiers of older xterms
      if (byte < 0x20) {
        state_ = State::Ground;
        FeedGround(byte, out);
        break;
      }
      FinishSs3(byte, out);
      break;
    case State::Mouse: FeedMouse(byte, out); break;
    case State::Apc:
      apcFresh_ = false;
      if (byte == kEsc) {
        state_ = State::ApcEscape;
      } else if (byte == 0x07) {
        state_ = State::Ground;  // BEL ends a string as ST does
      } else if (byte < 0x20) {
        state_ = State::Ground;  // no reply holds a control key: this one is typed
        FeedGround(byte, out);
      }
      break;
    case State::Paste:
      if (byte == static_cast<std::uint8_t>(kPasteEnd[pasteEndMatched_])) {
        if (++pasteEndMatched_ == kPasteEnd.size()) state_ = State::Ground;
      } else {
        pasteEndMatched_ = byte == kEsc ? 1 : 0;
      }
      break;
    case State::ApcEscape:
      // ESC \ ends the string; an ESC with anything else begins a sequence of its own.
      state_ = State::Escape;
      if (byte == '\\') {
        state_ = State::Ground;
        break;
      }
      return Feed(byte);
  }
  return out;
}

void TerminalKeyDecoder::FeedGround(std::uint8_t byte, DecodedInputs& out) {
  switch (byte) {
    case kEsc: state_ = State::Escape; return;
    case 3: out.Add(TerminalInput{TerminalInputKind::Interrupt, {}}); return;
    case 4: out.Add(TerminalInput{TerminalInputKind::EndOfInput, {}}); return;
    case 26: out.Add(TerminalInput{TerminalInputKind::Suspend, {}}); return;
    case '\r':
    case '\n': out.Add(CharacterInput('\r')); return;
    case 8:
    case 127: out.Add(CharacterInput(8)); return;
    // Ctrl-@ (Ctrl-Space, Ctrl-2): the PC gives it as 0 and scan code 3, never as a bare 0.
    case 0: out.Add(ExtendedInput(3)); return;
    default:
      if (byte < 0x80) out.Add(CharacterInput(byte));
      return;
  }
}

void TerminalKeyDecoder::FinishCsi(std::uint8_t final, DecodedInputs& out) {
  state_ = State::Ground;
  if (csiReply_) return;
  if (final == '~' && parameter_ == 200 && !parameterDone_) {
    state_ = State::Paste;
    pasteEndMatched_ = 0;
    return;
  }
  std::uint8_t scanCode = 0;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    scanCode = ScanOfNumber(parameter_);
  } else if (parameter_ <= 1) {
    scanCode = ScanOfLetter(final);  // xterm; with a modifier as ESC [ 1 ; 5 A
  }
  if (scanCode != 0) out.Add(ExtendedInput(scanCode));
}

void TerminalKeyDecoder::FinishSs3(std::uint8_t final, DecodedInputs& out) {
  state_ = State::Ground;
  if (final == 'M') {
    out.Add(CharacterInput('\r'));  // Enter on the keypad in application mode
    return;
  }
  const std::uint8_t scanCode = ScanOfLetter(final);
  if (scanCode != 0) out.Add(ExtendedInput(scanCode));
}

void TerminalKeyDecoder::FeedMouse(std::uint8_t byte, DecodedInputs& out) {
  if (byte >= '0' && byte <= '9') {
    if (mouseNumber_ < static_cast<int>(mouseNumbers_.size())) {
      int& number = mouseNumbers_[static_cast<std::size_t>(mouseNumber_)];
      number = number * 10 + (byte - '0');
      if (number > kLargestMouseNumber) {
        mouseBroken_ = true;
        number = 0;
      }
    }
    mouseDigits_ = true;
  } else if (byte == ';') {
    if (!mouseDigits_) mouseBroken_ = true;
    ++mouseNumber_;
    mouseDigits_ = false;
  } else if (byte < 0x20) {
    state_ = State::Ground;  // a broken report; the control key still counts
    FeedGround(byte, out);
  } else if (byte >= 0x80) {
    state_ = State::Ground;
  } else if (byte >= 0x40 && byte <= 0x7E) {
    FinishMouse(byte, out);
  } else {
    mouseBroken_ = true;
  }
}

void TerminalKeyDecoder::FinishMouse(std::uint8_t final, DecodedInputs& out) {
  state_ = State::Ground;
  if (mouseBroken_ || mouseNumber_ != 2 || !mouseDigits_ || (final != 'M' && final != 'm')) {
    return;
  }
  const int code = mouseNumbers_[0];
  PointerReport report;
  report.column = mouseNumbers_[1];
  report.row = mouseNumbers_[2];
  if (report.column < 1 || report.row < 1 || code > 0xFF) return;
  constexpr int kModifiers = PointerReport::kShift | PointerReport::kAlt | PointerReport::kCtrl;
  constexpr int kMotion = 32;
  constexpr int kWheel = 64;
  constexpr int kMoreButtons = 128;  // buttons 8 to 11: no use here
  report.modifiers = static_cast<std::uint8_t>(code & kModifiers);
  const int button = code & ~kModifiers;
  if ((button & kMoreButtons) != 0) return;
  if ((button & kWheel) != 0) {
    // Up and down; left and right (66, 67), a release or motion of the wheel mean nothing here.
    if (final == 'm' || (button != kWheel && button != kWheel + 1)) return;
    report.action = PointerReport::Action::Wheel;
    report.button = PointerReport::kNoButton;
    report.notches = button == kWheel ? 1 : -1;
  } else {
    report.button = static_cast<std::uint8_t>(button & 3);
    if (final == 'm') {
      report.action = PointerReport::Action::Release;
    } else if ((button & kMotion) != 0) {
      report.action = PointerReport::Action::Drag;
    } else if (report.button == PointerReport::kNoButton) {
      return;  // a press of no button
    } else {
      report.action = PointerReport::Action::Press;
    }
  }
  out.Add(TerminalInput{TerminalInputKind::Pointer, {}, report});
}

DecodedInputs TerminalKeyDecoder::Expire() {
  DecodedInputs out;
  if (state_ == State::Escape) out.Add(CharacterInput(kEsc));
  // Esc and O alone: Alt with Shift and O, not the start of a key's sequence.
  if (state_ == State::Ss3 && ss3Fresh_) out.Add(ExtendedInput(AltScanCode('O')));
  // Esc and _ alone: Esc, then the key.
  if (state_ == State::Apc && apcFresh_) {
    out.Add(CharacterInput(kEsc));
    out.Add(CharacterInput('_'));
  }
  if (state_ == State::Paste) {
    pasteEndMatched_ = 0;  // pasted bytes after all: the paste goes on
    return out;
  }
  state_ = State::Ground;
  return out;
}
