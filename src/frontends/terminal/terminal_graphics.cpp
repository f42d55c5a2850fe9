// Asking the terminal what it can show, and reading its replies.
#include "frontends/terminal/terminal_graphics.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr std::uint8_t kEsc = 0x1B;
// Each digit is clamped to this after the multiplication, so the largest value ever computed is
// 1048576 * 10 + 9, which fits an int however many digits arrive.
constexpr int kLargestNumber = 1 << 20;

// kitty answers a query for a one-pixel picture sent directly (t=d) with i=31;OK, and stores
// nothing; a terminal without the protocol ignores it.
constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
// The number of colour registers and the largest sixel picture (XTSMGRAPHICS, read the value in
// force), a cell and the text area in pixels, then the primary device attributes.
constexpr std::string_view kColourRegistersQuery = "\x1b[?1;1;0S";
constexpr std::string_view kLargestPictureQuery = "\x1b[?2;1;0S";
constexpr std::string_view kCellSizeQuery = "\x1b[16t";
constexpr std::string_view kWindowSizeQuery = "\x1b[14t";
constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";
// How long the terminal outside tmux has after tmux's own answer.
constexpr std::chrono::milliseconds kLaterAnswerWait{500};

}  // namespace

// Takes one byte at a time and keeps its state between calls, so a reply split over two reads is
// still put together. Bytes outside a sequence, such as typed keys, leave Ground unchanged.
// FinishCsi and FinishApc judge a sequence once its end has come.
void TerminalReplyReader::Feed(std::uint8_t byte) {
  switch (state_) {
    case State::Ground:
      if (byte == kEsc) state_ = State::Escape;
      break;
    case State::Escape:
      if (byte == '[') {
        state_ = State::Csi;
        marker_ = 0;
        count_ = 0;
        digits_ = false;
        std::fill(std::begin(numbers_), std::end(numbers_), 0);
      } else if (byte == '_') {
        state_ = State::Apc;
        string_.clear();
      } else {
        state_ = byte == kEsc ? State::Escape : State::Ground;
      }
      break;
    case State::Csi:
      if ((byte == '?' || byte == '>') && marker_ == 0 && count_ == 0 && !digits_) {
        marker_ = static_cast<char>(byte);
      } else if (byte >= '0' && byte <= '9') {
        // The first digit or semicolon opens number one, and each semicolon opens the next. The
        // body "?1;0;256" ends with marker '?', a count of 3 and the numbers 1, 0 and 256; a
        // number left empty stays 0.
        if (count_ == 0) count_ = 1;
        // Numbers past the array are counted but not stored, which is why FinishCsi cuts the count
        // down before it reads them.
        if (count_ <= kMostNumbers) {
          int& number = numbers_[count_ - 1];
          number = std::min(kLargestNumber, number * 10 + (byte - '0'));
        }
        digits_ = true;
      } else if (byte == ';') {
        if (count_ == 0) count_ = 1;
        ++count_;
        digits_ = false;
      } else if (byte >= 0x40 && byte <= 0x7E) {
        FinishCsi(byte);
        state_ = State::Ground;
      } else {
        state_ = byte == kEsc ? State::Escape : State::Ground;
      }
      break;
    case State::Apc:
      if (byte == kEsc) {
        state_ = State::ApcEscape;
      } else if (byte == 0x07) {
        FinishApc();
        state_ = State::Ground;
      } else if (byte < 0x20 || string_.size() >= kLongestString) {
        // A control byte or an overlong string drops the reply; what follows is read as ground
        // text.
        state_ = State::Ground;
      } else {
        string_.push_back(static_cast<char>(byte));
      }
      break;
    case State::ApcEscape:
      if (byte == '\\') {
        FinishApc();
        state_ = State::Ground;
      } else {
        // This Esc did not end the string, so it may begin a new sequence: the byte is taken again
        // as the one after an Esc. The Escape state never feeds back, so this goes one call deep.
        state_ = State::Escape;
        Feed(byte);
      }
      break;
  }
}

void TerminalReplyReader::FinishCsi(std::uint8_t final) {
  const int count = std::min(count_, kMostNumbers);
  if (marker_ == '?' && final == 'c') {
    ++abilities_.deviceAttributes;
    for (int i = 1; i < count; ++i) {
      if (numbers_[i] == 4) abilities_.sixel = true;
    }
  } else if (marker_ == '?' && final == 'S' && count >= 3 && numbers_[1] == 0) {
    // CSI ? item ; status ; value S, status 0 when the value is told.
    if (numbers_[0] == 1) {
      abilities_.colourRegisters = numbers_[2];
      abilities_.sixel = true;
    } else if (numbers_[0] == 2 && count >= 4) {
      abilities_.largestWidth = numbers_[2];
      abilities_.largestHeight = numbers_[3];
      ++largestPictureReplies_;
    }
  } else if (marker_ == 0 && final == 't' && count == 3) {
    // CSI 6 ; height ; width t for a cell, CSI 4 ; height ; width t for the text area.
    if (numbers_[0] == 6) {
      abilities_.cellHeight = numbers_[1];
      abilities_.cellWidth = numbers_[2];
    } else if (numbers_[0] == 4) {
      abilities_.windowHeight = numbers_[1];
      abilities_.windowWidth = numbers_[2];
    }
  }
}

void TerminalReplyReader::FinishApc() {
  // G, the keys of the picture queried (i=31 among them), ';', then OK or an error.
  if (string_.empty() || string_[0] != 'G') return;
  const std::size_t semicolon = string_.find(';');
  if (semicolon == std::string::npos) return;
  // For "Gi=31;OK" the keys are "i=31" and the text compared below is "OK".
  const std::string_view keys = std::string_view(string_).substr(1, semicolon - 1);
  const bool ours =
      keys == "i=31" || keys.starts_with("i=31,") || keys.find(",i=31") != std::string_view::npos;
  if (ours && std::string_view(string_).substr(semicolon + 1) == "OK") abilities_.kitty = true;
}

// Wraps bytes so that tmux hands them to the terminal outside it. Each Esc within is doubled, or
// tmux would take it as the start of the closing Esc and backslash.
void AppendPassthrough(std::string_view bytes, std::string& out) {
  out += "\x1bPtmux;";
  for (const char byte : bytes) {
    if (byte == '\x1b') out += '\x1b';
    out += byte;
  }
  out += "\x1b\\";
}

std::string TerminalQueries(bool insideTmux) {
  std::string queries;
  for (const std::string_view query : {kKittyQuery, kColourRegistersQuery, kLargestPictureQuery,
                                       kCellSizeQuery, kWindowSizeQuery}) {
    if (insideTmux) {
      AppendPassthrough(query, queries);
    } else {
      queries += query;
    }
  }
  // The wrapped query is for the outer terminal and the plain one after it for tmux itself, so two
  // replies are due.
  if (insideTmux) AppendPassthrough(kDeviceAttributesQuery, queries);
  queries += kDeviceAttributesQuery;
  return queries;
}

LargestPictureWatch::LargestPictureWatch(const TerminalAbilities& abilities, bool insideTmux)
    : width_(abilities.largestWidth), height_(abilities.largestHeight) {
  if (width_ <= 0 || height_ <= 0) return;
  if (insideTmux) {
    AppendPassthrough(kLargestPictureQuery, query_);
  } else {
    query_ = kLargestPictureQuery;
  }
}

bool LargestPictureWatch::Feed(std::uint8_t byte) {
  if (query_.empty()) return false;
  reader_.Feed(byte);
  if (reader_.LargestPictureReplies() == replies_) return false;
  replies_ = reader_.LargestPictureReplies();
  width_ = reader_.Abilities().largestWidth;
  height_ = reader_.Abilities().largestHeight;
  return true;
}

TerminalAbilities AskTerminal(int input, int output, bool insideTmux,
                              std::chrono::milliseconds patience, std::string& read) {
  using Clock = std::chrono::steady_clock;
  TerminalReplyReader reader;
  const std::string queries = TerminalQueries(insideTmux);
  std::string_view unsent = queries;
  Clock::time_point deadline = Clock::now() + patience;
  bool firstAnswer = false;
  for (;;) {
    // Inside tmux, tmux's own answer comes at once and the terminal's through the passthrough
    // a little later, or never where the passthrough is off: a short wait from the first.
    if (insideTmux && !firstAnswer && reader.Abilities().deviceAttributes == 1) {
      firstAnswer = true;
      deadline = std::min(deadline, Clock::now() + std::min(patience, kLaterAnswerWait));
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (reader.Abilities().deviceAttributes >= (insideTmux ? 2 : 1) || left.count() <= 0) break;
    pollfd descriptors[2] = {{input, POLLIN, 0}, {output, POLLOUT, 0}};
    const int ready = poll(descriptors, unsent.empty() ? 1 : 2, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    if ((descriptors[1].revents & POLLOUT) != 0 && !unsent.empty()) {
      const ssize_t written = write(output, unsent.data(), unsent.size());
      if (written > 0) unsent.remove_prefix(static_cast<std::size_t>(written));
    }
    if ((descriptors[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      char bytes[256];
      const ssize_t count = ::read(input, bytes, sizeof bytes);
      if (count <= 0) break;
      read.append(bytes, static_cast<std::size_t>(count));
      for (ssize_t i = 0; i < count; ++i) reader.Feed(static_cast<std::uint8_t>(bytes[i]));
    }
  }
  return reader.Abilities();
}

// An explicit choice wins whatever the terminal answered; only Automatic looks at the abilities,
// kitty before sixel before braille.
TerminalGraphics ChooseTerminalGraphics(TerminalGraphicsChoice choice,
                                        const TerminalAbilities& abilities) {
  switch (choice) {
    case TerminalGraphicsChoice::Kitty: return TerminalGraphics::Kitty;
    case TerminalGraphicsChoice::Sixel: return TerminalGraphics::Sixel;
    case TerminalGraphicsChoice::Braille: return TerminalGraphics::Braille;
    case TerminalGraphicsChoice::Automatic: break;
  }
  if (abilities.kitty) return TerminalGraphics::Kitty;
  // A picture of the modes' sixteen colours needs as many registers, where the terminal tells.
  if (abilities.sixel && (abilities.colourRegisters == 0 || abilities.colourRegisters >= 16)) {
    return TerminalGraphics::Sixel;
  }
  return TerminalGraphics::Braille;
}
