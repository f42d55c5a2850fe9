// The fonts of the emulated cards' character generators, in the PC's code page 437 order.
#pragma once

#include <cstdint>

struct CardFont {
  int height;  // rows of a glyph
  const std::uint8_t*
      glyphs;  // 256 glyphs of `height` rows, a byte a row, the left dot the top bit

  const std::uint8_t* Glyph(unsigned char code) const { return glyphs + code * height; }
};

// 8 dots wide and 16, 14 or 8 rows high: the VGA's and MCGA's, the EGA's and the monochrome
// cards', the CGA's and Olivetti's.
extern const CardFont kCardFont8x16;
extern const CardFont kCardFont8x14;
extern const CardFont kCardFont8x8;
