// Braille packing of indexed pictures, and the terminal's sixteen colours.
#include "device/braille_picture.h"

#include <algorithm>

namespace {

// The bit of each dot, by dot row and then left or right.
constexpr std::uint8_t kDotBits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// Turns a picture of colour numbers into Braille cells, each two dots wide and four high with a
// single colour. FitPicture chooses the cell area, Resize works out which pixels each dot covers,
// and Pack reuses those spans for each picture. BrailleUtf8 and NearestTerminalColour turn masks
// and colours into what a terminal takes. A colour's position in this table is the number returned
// for it.
constexpr std::array<Rgb, 16> kTerminalColours = {{
    {0x00, 0x00, 0x00},
    {0xAA, 0x00, 0x00},
    {0x00, 0xAA, 0x00},
    {0xAA, 0x55, 0x00},
    {0x00, 0x00, 0xAA},
    {0xAA, 0x00, 0xAA},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0xFF, 0x55, 0x55},
    {0x55, 0xFF, 0x55},
    {0xFF, 0xFF, 0x55},
    {0x55, 0x55, 0xFF},
    {0xFF, 0x55, 0xFF},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

// Divides `pixels` into `dots` blocks as evenly as integers allow; every block has a pixel.
void DivideEvenly(int pixels, int dots, auto& spans) {
  spans.resize(static_cast<std::size_t>(dots));
  for (int i = 0; i < dots; ++i) {
    // Ten pixels over four dots give 0-2, 2-5, 5-7 and 7-10, ends excluded. With fewer pixels than
    // dots, neighbouring dots share a pixel: three over four give 0-1, 0-1, 1-2 and 2-3. There
    // must be at least one pixel.
    const int begin = std::min(i * pixels / dots, pixels - 1);
    const int end = std::max(begin + 1, (i + 1) * pixels / dots);
    spans[static_cast<std::size_t>(i)] = {begin, end};
  }
}

}  // namespace

PictureFit FitPicture(int terminalColumns, int terminalRows) {
  PictureFit fit;
  // Square dots: a 4:3 picture of `rows` cells is 8/3 as many columns wide.
  fit.rows = std::max(0, std::min(terminalRows, terminalColumns * 3 / 8));
  // Adding 1 before dividing by 3 rounds to the nearest column. An 80 by 25 terminal gives 25 rows
  // and 201 / 3 = 67 columns, with 6 columns left free on the left.
  fit.columns = std::max(0, std::min(terminalColumns, (fit.rows * 8 + 1) / 3));
  if (fit.rows == 0 || fit.columns == 0) return PictureFit{};
  fit.left = (terminalColumns - fit.columns) / 2;
  fit.top = (terminalRows - fit.rows) / 2;
  return fit;
}

// Must run before Pack and again whenever the picture or cell area changes size.
void BraillePacker::Resize(int width, int height, int columns, int rows) {
  width_ = width;
  columns_ = columns;
  rows_ = rows;
  DivideEvenly(width, 2 * columns, dotColumns_);
  DivideEvenly(height, 4 * rows, dotRows_);
}

// Expects one byte per pixel, in rows of the width given to Resize, and room for columns times
// rows cells.
void BraillePacker::Pack(const std::uint8_t* pixels, std::span<BrailleCell> cells) const {
  std::array<int, 16> counts{};
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      counts.fill(0);
      std::uint8_t mask = 0;
      for (int dotRow = 0; dotRow < 4; ++dotRow) {
        const Span ys = dotRows_[static_cast<std::size_t>(4 * row + dotRow)];
        for (int side = 0; side < 2; ++side) {
          const Span xs = dotColumns_[static_cast<std::size_t>(2 * column + side)];
          bool lit = false;
          for (int y = ys.begin; y < ys.end; ++y) {
            const std::uint8_t* line = pixels + static_cast<std::ptrdiff_t>(y) * width_;
            for (int x = xs.begin; x < xs.end; ++x) {
              const std::uint8_t colour = line[x] & 0x0F;
              // Colour 0 is background: it neither lights a dot nor counts. One other pixel is
              // enough to light the dot, so thin lines survive shrinking.
              if (colour == 0) continue;
              lit = true;
              ++counts[colour];
            }
          }
          if (lit) mask |= kDotBits[dotRow][side];
        }
      }
      // Ties go to the lower colour number.
      std::uint8_t commonest = 0;
      // Starting from colour 0, whose count stays 0, gives an empty cell mask 0 and colour 0.
      for (std::uint8_t colour = 1; colour < 16; ++colour) {
        if (counts[colour] > counts[commonest]) commonest = colour;
      }
      cells[static_cast<std::size_t>(row * columns_ + column)] = BrailleCell{mask, commonest};
    }
  }
}

// The code points from 0x2800 to 0x28FF all take three bytes in UTF-8. Mask 0x81 gives 0x2881,
// encoded as E2 A2 81.
std::array<char, 3> BrailleUtf8(std::uint8_t mask) {
  const unsigned codePoint = 0x2800u + mask;
  return {static_cast<char>(0xE0 | (codePoint >> 12)),
          static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
          static_cast<char>(0x80 | (codePoint & 0x3F))};
}

// Compares squared distances, which order the same as true ones. Grey 0x80 is 5292 from entry 7
// and 5547 from entry 8, so 7 wins; a tie keeps the lower number.
int NearestTerminalColour(Rgb colour) {
  int nearest = 0;
  int nearestDistance = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    const Rgb& candidate = kTerminalColours[static_cast<std::size_t>(i)];
    const int dr = colour.r - candidate.r;
    const int dg = colour.g - candidate.g;
    const int db = colour.b - candidate.b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < nearestDistance) {
      nearest = i;
      nearestDistance = distance;
    }
  }
  return nearest;
}
