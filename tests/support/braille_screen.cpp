// The braille screen a picture must give, from the picture alone.
#include "support/braille_screen.h"

#include <algorithm>

#include "support/tmux_session.h"

// Works out the text a terminal should show for a picture drawn in braille. CellMasks reduces the
// picture to one eight-bit mask per cell, in row order. ExpectedBrailleScreen places those masks
// on a screen of the given height and turns the ones that are not zero into characters through
// BrailleCharacter. Nothing is kept between calls.
std::string BrailleCharacter(int mask) {
  const int code = 0x2800 + mask;
  // Mask 0xFF makes code 0x28FF, which comes out as the bytes E2 A3 BF.
  return {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

std::vector<int> CellMasks(const RgbPicture& picture, const BrailleFit& fit,
                           const std::function<bool(Rgb)>& wanted) {
  const int dotColumns = 2 * fit.columns, dotRows = 4 * fit.rows;
  // A dot's block is its share of the picture's columns and rows.
  const auto set = [&](int dotX, int dotY) {
    const int x0 = dotX * picture.width / dotColumns;
    // When the picture has fewer columns than there are dots, the division can give an empty
    // block; the maximum keeps it one pixel wide. With width 3 and 4 dots, dot 0 would span 0 to 0
    // and becomes 0 to 1.
    const int x1 = std::max(x0 + 1, (dotX + 1) * picture.width / dotColumns);
    const int y0 = dotY * picture.height / dotRows;
    const int y1 = std::max(y0 + 1, (dotY + 1) * picture.height / dotRows);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (wanted(picture.At(x, y))) return true;
      }
    }
    return false;
  };
  constexpr int kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  std::vector<int> masks;
  for (int row = 0; row < fit.rows; ++row) {
    for (int column = 0; column < fit.columns; ++column) {
      int mask = 0;
      for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          if (set(2 * column + dx, 4 * row + dy)) mask |= kDotBit[dy][dx];
        }
      }
      masks.push_back(mask);
    }
  }
  return masks;
}

std::string ExpectedBrailleScreen(const RgbPicture& picture, const BrailleFit& fit, int rows) {
  const std::vector<int> masks = CellMasks(picture, fit, Lit);
  std::string screen;
  for (int row = 0; row < rows; ++row) {
    std::string line;
    if (row >= fit.top && row < fit.top + fit.rows) {
      line.assign(static_cast<std::size_t>(fit.left), ' ');
      for (int column = 0; column < fit.columns; ++column) {
        // The masks cover only the rows of the fit, so the screen row is counted from its top:
        // with top 2 and 40 columns, row 3 column 5 is mask 45.
        const int mask = masks[static_cast<std::size_t>((row - fit.top) * fit.columns + column)];
        // An empty cell is a plain space, not U+2800, so it counts as a blank at the end of a
        // line.
        line += mask == 0 ? std::string(" ") : BrailleCharacter(mask);
      }
    }
    screen += TrimEnd(line) + "\n";
  }
  return TrimEnd(screen);
}
