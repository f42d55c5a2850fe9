// What the terminal can show besides characters, asked at start: kitty's graphics protocol, sixel
// pictures (and their largest size and colour registers), and the size of a character cell in
// pixels. Inside tmux the questions go through its passthrough to the terminal outside it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "choices/terminal_graphics.h"

// How the graphics modes are shown on the terminal.
enum class TerminalGraphics { Braille, Sixel, Kitty };

// What the terminal said about itself; 0 where it said nothing.
struct TerminalAbilities {
  // How many device attributes replies came: every reply to a query before them is in. Inside
  // tmux there are two, the outer terminal's through the passthrough, and tmux's own.
  int deviceAttributes = 0;
  // Device attributes naming sixel graphics (4) came, or the number of colour registers.
  bool sixel = false;
  bool kitty = false;  // kitty's graphics protocol answered OK
  int colourRegisters = 0;
  int largestWidth = 0;  // the largest sixel picture, in pixels
  int largestHeight = 0;
  int cellWidth = 0;  // a character cell, in pixels
  int cellHeight = 0;
  int windowWidth = 0;  // the text area, in pixels
  int windowHeight = 0;
};

// Picks out the replies to the queries from what the terminal sends; keys typed meanwhile are
// passed over (the key decoder drops the replies again when it gets the same bytes).
class TerminalReplyReader {
 public:
  void Feed(std::uint8_t byte);
  const TerminalAbilities& Abilities() const { return abilities_; }
  // How many replies told the largest sixel picture.
  int LargestPictureReplies() const { return largestPictureReplies_; }

 private:
  enum class State : std::uint8_t { Ground, Escape, Csi, Apc, ApcEscape };
  void FinishCsi(std::uint8_t final);
  void FinishApc();

  static constexpr int kMostNumbers = 8;
  static constexpr std::size_t kLongestString = 128;
  State state_ = State::Ground;
  char marker_ = 0;  // '?' or '>' after ESC [, or 0
  int numbers_[kMostNumbers] = {};
  int count_ = 0;  // numbers begun
  bool digits_ = false;
  std::string string_;  // an APC string's bytes so far
  TerminalAbilities abilities_;
  int largestPictureReplies_ = 0;
};

// The largest sixel picture as it changes with the terminal's size (xterm's follows its window):
// asked again after each resize, where the terminal told one at start, and read from what the
// terminal sends.
class LargestPictureWatch {
 public:
  LargestPictureWatch() = default;
  LargestPictureWatch(const TerminalAbilities& abilities, bool insideTmux);
  // The question to send after a resize (inside tmux wrapped for its passthrough); empty where
  // the terminal told no largest picture at start.
  std::string_view Query() const { return query_; }
  // Reads a byte the terminal sent, keys among the replies; true when it ended a reply that
  // tells the largest picture (Width() and Height(), the same as before or not).
  bool Feed(std::uint8_t byte);
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  std::string query_;
  TerminalReplyReader reader_;
  int replies_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// The queries, in the order they are sent: kitty's, the graphics attributes, the cell and window
// sizes, and last the device attributes that every terminal answers. Inside tmux all but the last
// are wrapped for its passthrough, so that they reach the terminal outside it, and the last is
// asked of tmux itself.
std::string TerminalQueries(bool insideTmux);

// Wraps bytes for tmux's passthrough: ESC P tmux ; the bytes with each ESC doubled, ESC \.
void AppendPassthrough(std::string_view bytes, std::string& out);

// Sends the queries on `output` and reads the replies on `input` until the device attributes come
// (inside tmux: both of them, the second within half a second of the first) or `patience` runs
// out. Everything read goes to `read`, for the key decoder.
TerminalAbilities AskTerminal(int input, int output, bool insideTmux,
                              std::chrono::milliseconds patience, std::string& read);

// The way of showing pictures for the choice and the terminal's answers: kitty where kitty
// answered, else sixel where the device attributes name it or the graphics attributes were
// told, else braille. A choice made on the command line stands.
TerminalGraphics ChooseTerminalGraphics(TerminalGraphicsChoice choice,
                                        const TerminalAbilities& abilities);
