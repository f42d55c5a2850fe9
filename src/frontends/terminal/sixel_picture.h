// Sixel pictures of colour numbers: the sixteen colours as registers 0 to 15, every pixel of the
// rectangle painted (colour 0 too, so that no terminal shows its own background through), and
// runs of a repeated sixel written as a repeat count. Into a buffer made once per size.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/terminal/terminal_bytes.h"
#include "pc/picture.h"

// The sixel colour register's percentage for an 8-bit colour value: the one that terminals (xterm,
// libsixel) bring back nearest to it, as they take a percentage p to p * 255 / 100 rounded.
int SixelPercent(std::uint8_t value);

class SixelEncoder : private TerminalBytes {
 public:
  // Makes room for pictures up to width x height; allocates, so call it only when a size changes.
  void Reserve(int width, int height);
  // The most bytes a picture of the size reserved takes.
  std::size_t Capacity() const { return buffer_.size(); }
  // The sixel picture (DCS to ST) of the width x height colour numbers at `pixels`, each row
  // `pitch` bytes after the one before, in the palette's colours. Pixels outside it are left as
  // they are by the terminal. Valid until the next call.
  std::string_view Encode(const std::uint8_t* pixels, int pitch, int width, int height,
                          const std::array<Rgb, 16>& palette);

 private:
  // One sixel character `count` times.
  void AppendRun(char sixel, int count);

  int width_ = 0;
  std::vector<std::uint8_t> bands_;  // the six bits of each colour in each column of a band
};
