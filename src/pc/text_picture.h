// The text mode as the monitor shows it: the 80 x 25 text screen drawn by the card's character
// generator, light grey (colour 7) on black.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/text_screen.h"
#include "pc/card_fonts.h"
#include "pc/picture.h"

class TextPicture {
 public:
  static constexpr std::uint8_t kInk = 7;

  // Cells `cellWidth` dots wide, 8 or 9, and as high as the font's glyphs. A 9th dot column is
  // blank, except in the line-drawing characters 0xC0 to 0xDF, which repeat their 8th there so
  // that their lines join. Reserves the picture's pixels.
  TextPicture(int cellWidth, const CardFont& font);

  int CellWidth() const { return cellWidth_; }
  int CellHeight() const { return font_->height; }

  // The picture of the screen; only the cells that changed since the last one are drawn anew.
  IndexedPicture Draw(const TextScreen& screen);

 private:
  void DrawCell(int row, int column, unsigned char code);

  int cellWidth_;
  const CardFont* font_;
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  // The characters the picture shows; none before the first drawing.
  std::array<std::array<char, TextScreen::kColumns>, TextScreen::kRows> shown_{};
  bool drawn_ = false;
};
