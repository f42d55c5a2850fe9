// Braille packing of indexed pictures, and the terminal's sixteen colours.
#include "frontends/terminal/braille_picture.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "frontends/colour_precedence.h"

namespace {

// The bit of each dot, by dot row and then left or right.
constexpr std::uint8_t kDotBits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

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
  fit.columns = std::max(0, std::min(terminalColumns, (fit.rows * 8 + 1) / 3));
  if (fit.rows == 0 || fit.columns == 0) return PictureFit{};
  fit.left = (terminalColumns - fit.columns) / 2;
  fit.top = (terminalRows - fit.rows) / 2;
  return fit;
}

void BraillePacker::Resize(int width, int height, int columns, int rows) {
  width_ = width;
  columns_ = columns;
  rows_ = rows;
  std::vector<Span> dotColumns;  // the pixel columns of each dot column
  DivideEvenly(width, 2 * columns, dotColumns);
  DivideEvenly(height, 4 * rows, dotRows_);
  // The blocks run left to right, so the dots holding a pixel column are a range; a picture
  // narrower than its dots shares a pixel between neighbouring blocks.
  pixelDots_.assign(static_cast<std::size_t>(std::max(width, 0)), Span{0, 0});
  for (int dot = 2 * columns - 1; dot >= 0; --dot) {
    const Span xs = dotColumns[static_cast<std::size_t>(dot)];
    for (int x = xs.begin; x < xs.end; ++x) {
      Span& dots = pixelDots_[static_cast<std::size_t>(x)];
      if (dots.begin == dots.end) dots.end = dot + 1;
      dots.begin = dot;
    }
  }
  masks_.assign(static_cast<std::size_t>(columns), 0);
  ranks_.assign(static_cast<std::size_t>(columns), 0);
  litCells_.clear();
  litCells_.reserve(static_cast<std::size_t>(columns));
}

void BraillePacker::LightPixel(int x, std::uint8_t colour, int dotRow) {
  const Span dots = pixelDots_[static_cast<std::size_t>(x)];
  for (int dot = dots.begin; dot < dots.end; ++dot) {
    const auto cell = static_cast<std::size_t>(dot / 2);
    if (masks_[cell] == 0) litCells_.push_back(dot / 2);
    masks_[cell] |= kDotBits[dotRow][dot % 2];
    ranks_[cell] |= static_cast<std::uint16_t>(1u << kColourRank[colour]);
  }
}

void BraillePacker::PackPixelRow(const std::uint8_t* line, int dotRow) {
  constexpr std::uint64_t kColourBits = 0x0F0F0F0F0F0F0F0Full;
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  // The picture is mostly colour 0: 32 pixels at a time are passed over while all are 0, and of
  // eight pixels only those not 0 are visited.
  const auto lightWord = [&](int x, std::uint64_t colours) {
    // The top bit of each byte whose colour is not 0: a colour is below 0x10, so nothing carries.
    std::uint64_t lit = (colours + 0x7F7F7F7F7F7F7F7Full) & 0x8080808080808080ull;
    while (lit != 0) {
      const int byte = std::countr_zero(lit) / 8;
      LightPixel(x + byte, static_cast<std::uint8_t>(colours >> (8 * byte)), dotRow);
      lit &= lit - 1;
    }
  };
  int x = 0;
  for (; x + 4 * static_cast<int>(kWord) <= width_; x += 4 * static_cast<int>(kWord)) {
    std::uint64_t words[4];
    std::memcpy(words, line + x, sizeof words);
    if (((words[0] | words[1] | words[2] | words[3]) & kColourBits) == 0) continue;
    for (int i = 0; i < 4; ++i) lightWord(x + i * static_cast<int>(kWord), words[i] & kColourBits);
  }
  for (; x < width_; ++x) {
    const std::uint8_t colour = line[x] & 0x0F;
    if (colour != 0) LightPixel(x, colour, dotRow);
  }
}

void BraillePacker::Pack(const std::uint8_t* pixels, std::span<BrailleCell> cells) {
  std::fill(cells.begin(), cells.end(), BrailleCell{});
  for (int row = 0; row < rows_; ++row) {
    // Every pixel of every dot block of the row, in each block that holds it.
    for (int dotRow = 0; dotRow < 4; ++dotRow) {
      const Span ys = dotRows_[static_cast<std::size_t>(4 * row + dotRow)];
      for (int y = ys.begin; y < ys.end; ++y) {
        PackPixelRow(pixels + static_cast<std::ptrdiff_t>(y) * width_, dotRow);
      }
    }
    for (const int column : litCells_) {
      const auto at = static_cast<std::size_t>(column);
      cells[static_cast<std::size_t>(row * columns_ + column)] =
          BrailleCell{masks_[at], ShownColour(ranks_[at])};
      masks_[at] = 0;
      ranks_[at] = 0;
    }
    litCells_.clear();
  }
}

std::array<char, 3> BrailleUtf8(std::uint8_t mask) {
  const unsigned codePoint = 0x2800u + mask;
  return {static_cast<char>(0xE0 | (codePoint >> 12)),
          static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
          static_cast<char>(0x80 | (codePoint & 0x3F))};
}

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
