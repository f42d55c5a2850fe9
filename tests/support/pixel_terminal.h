// A terminal's pixels for the tests, decoded from the bytes sent to it by a decoder of the tests'
// own: cursor moves, sixel pictures (registers in percent, as xterm and libsixel take them to
// 8 bits: p * 255 / 100 rounded; bits not set leave the pixel), kitty's graphics commands (a=T
// and a=f with r=1, RGB deflated or a PNG of palette colours, in base64 chunks; a=d), and tmux's
// passthrough around them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/picture.h"

class PixelTerminal {
 public:
  static constexpr std::uint32_t kUnset = 0xFF000000;  // no picture pixel here

  PixelTerminal(int columns, int rows, int cellWidth, int cellHeight);

  // Takes the bytes; false (with the reason in Fault()) at anything it does not understand.
  bool Feed(std::string_view bytes);
  const std::string& Fault() const { return fault_; }

  // The sixel pictures' pixels, 0xRRGGBB or kUnset.
  std::uint32_t SixelAt(int x, int y) const;
  // The sixel register a pixel was painted with, or -1.
  int RegisterAt(int x, int y) const;
  // The register's colour as the terminal made it, 0xRRGGBB.
  std::uint32_t RegisterColour(int index) const { return registers_[index & 0xFF]; }

  // The kitty picture with the id, where it was placed; pixels 0xRRGGBB.
  struct KittyPicture {
    int id = 0;
    int width = 0;
    int height = 0;
    int column = 0;  // the cell of its top left, from 0
    int row = 0;
    std::vector<std::uint32_t> pixels;
  };
  const KittyPicture* Kitty(int id) const;
  int KittyCount() const { return static_cast<int>(kitty_.size()); }
  // How many sixel pictures and kitty frame edits sent in more than one chunk came, and the most
  // bytes of base64 in one chunk.
  int SixelCount() const { return sixelCount_; }
  int ChunkedEdits() const { return chunkedEdits_; }
  std::size_t LongestChunk() const { return longestChunk_; }

 private:
  bool Csi(std::string_view body, char final);
  bool Sixel(std::string_view body);
  bool KittyCommand(std::string_view control, std::string_view payload);

  int columns_, rows_, cellWidth_, cellHeight_;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  std::vector<std::int16_t> registerOf_;  // per screen pixel, -1 unset
  std::vector<std::uint32_t> colourOf_;   // per screen pixel, as painted
  std::uint32_t registers_[256] = {};
  std::vector<KittyPicture> kitty_;
  std::string kittyControl_;  // the keys of the first chunk of a command in chunks
  std::string kittyData_;     // base64 so far
  bool kittyChunked_ = false;
  int sixelCount_ = 0;
  int chunkedEdits_ = 0;
  bool chunksBefore_ = false;  // the command being gathered came in more than one chunk
  std::size_t longestChunk_ = 0;
  std::string fault_;
};
