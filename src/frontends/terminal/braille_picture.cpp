// Braille packing of indexed pictures, and the terminal's sixteen colours.
#include "frontends/terminal/braille_picture.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "present/colour_precedence.h"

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

PictureFit FitPicture(int terminalColumns, int terminalRows, int cellWidth, int cellHeight,
                      int aspectWidth, int aspectHeight) {
  PictureFit fit;
  if (cellWidth <= 0 || cellHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0) return fit;
  // A picture of `rows` cells is rows * cellHeight * aspectWidth / (aspectHeight * cellWidth)
  // columns wide, to the nearest column.
  const long long width = cellWidth;
  const long long height = cellHeight;
  fit.rows = static_cast<int>(std::max(
      0LL, std::min<long long>(terminalRows,
                               terminalColumns * width * aspectHeight / (aspectWidth * height))));
  fit.columns = static_cast<int>(std::max(
      0LL, std::min<long long>(terminalColumns,
                               (fit.rows * height * aspectWidth * 2 + aspectHeight * width) /
                                   (2 * aspectHeight * width))));
  if (fit.rows == 0 || fit.columns == 0) return PictureFit{};
  fit.left = (terminalColumns - fit.columns) / 2;
  fit.top = (terminalRows - fit.rows) / 2;
  return fit;
}

void BraillePacker::Resize(int width, int height, int columns, int rows) {
  width_ = width;
  columns_ = columns;
  rows_ = rows;
  DivideEvenly(width, 2 * columns, dotColumns_);
  DivideEvenly(height, 4 * rows, dotRows_);
  // The blocks run left to right, so the dots holding a pixel column are a range; a picture
  // narrower than its dots shares a pixel between neighbouring blocks.
  pixelDots_.assign(static_cast<std::size_t>(std::max(width, 0)), Span{0, 0});
  for (int dot = 2 * columns - 1; dot >= 0; --dot) {
    const Span xs = dotColumns_[static_cast<std::size_t>(dot)];
    for (int x = xs.begin; x < xs.end; ++x) {
      Span& dots = pixelDots_[static_cast<std::size_t>(x)];
      if (dots.begin == dots.end) dots.end = dot + 1;
      dots.begin = dot;
    }
  }
  cellColumns_.resize(static_cast<std::size_t>(columns));
  for (int column = 0; column < columns; ++column) {
    cellColumns_[static_cast<std::size_t>(column)] = {
        dotColumns_[static_cast<std::size_t>(2 * column)].begin,
        dotColumns_[static_cast<std::size_t>(2 * column + 1)].end};
  }
  cellRows_.resize(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    cellRows_[static_cast<std::size_t>(row)] = {
        dotRows_[static_cast<std::size_t>(4 * row)].begin,
        dotRows_[static_cast<std::size_t>(4 * row + 3)].end};
  }
  masks_.assign(static_cast<std::size_t>(columns), 0);
  ranks_.assign(static_cast<std::size_t>(columns), 0);
  colourMasks_.assign(static_cast<std::size_t>(columns) * 16, 0);
  litCells_.clear();
  litCells_.reserve(static_cast<std::size_t>(columns));
}

inline void BraillePacker::LightPixel(int x, std::uint8_t colour, int dotRow) {
  const Span dots = pixelDots_[static_cast<std::size_t>(x)];
  for (int dot = dots.begin; dot < dots.end; ++dot) {
    const auto cell = static_cast<std::size_t>(dot / 2);
    if (masks_[cell] == 0) litCells_.push_back(dot / 2);
    const std::uint8_t bit = kDotBits[dotRow][dot % 2];
    masks_[cell] |= bit;
    ranks_[cell] |= static_cast<std::uint16_t>(1u << kColourRank[colour]);
    colourMasks_[cell * 16 + colour] |= bit;
  }
}

std::uint8_t BraillePacker::MostDotsColour(std::size_t cell, int parity) const {
  // The colours with the most dots, from the one shown first; of several, the cells take them in
  // turn, so that lines of two images running through the same cells show both.
  std::array<std::uint8_t, 16> tied{};
  std::size_t count = 0;
  int most = 0;
  for (std::uint16_t ranks = ranks_[cell]; ranks != 0;) {
    const int rank = std::bit_width(ranks) - 1;
    ranks = static_cast<std::uint16_t>(ranks & ~(1u << rank));
    const std::uint8_t colour = kColourPrecedence[static_cast<std::size_t>(15 - rank)];
    const int dots = std::popcount(colourMasks_[cell * 16 + colour]);
    if (dots > most) {
      most = dots;
      count = 0;
    }
    if (dots == most) tied[count++] = colour;
  }
  return count == 0 ? 0 : tied[static_cast<std::size_t>(parity) % count];
}

void BraillePacker::PackPixelRow(const std::uint8_t* line, int begin, int end, int dotRow) {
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
  int x = begin;
  for (; x + 4 * static_cast<int>(kWord) <= end; x += 4 * static_cast<int>(kWord)) {
    std::uint64_t words[4];
    std::memcpy(words, line + x, sizeof words);
    if (((words[0] | words[1] | words[2] | words[3]) & kColourBits) == 0) continue;
    for (int i = 0; i < 4; ++i) lightWord(x + i * static_cast<int>(kWord), words[i] & kColourBits);
  }
  for (; x < end; ++x) {
    const std::uint8_t colour = line[x] & 0x0F;
    if (colour != 0) LightPixel(x, colour, dotRow);
  }
}

void BraillePacker::Pack(const std::uint8_t* pixels, std::span<BrailleCell> cells,
                         const CellArea& area) {
  if (area.Empty()) return;
  const int lastColumn = area.column + area.columns - 1;
  // Every pixel of the area's cells, and only those, is counted.
  const int begin = cellColumns_[static_cast<std::size_t>(area.column)].begin;
  const int end = cellColumns_[static_cast<std::size_t>(lastColumn)].end;
  for (int row = area.row; row < area.row + area.rows; ++row) {
    BrailleCell* cellRow = cells.data() + static_cast<std::ptrdiff_t>(row) * columns_;
    std::fill(cellRow + area.column, cellRow + lastColumn + 1, BrailleCell{});
    // Every pixel of every dot block of the row, counted once for each block that holds it.
    for (int dotRow = 0; dotRow < 4; ++dotRow) {
      const Span ys = dotRows_[static_cast<std::size_t>(4 * row + dotRow)];
      for (int y = ys.begin; y < ys.end; ++y) {
        PackPixelRow(pixels + static_cast<std::ptrdiff_t>(y) * width_, begin, end, dotRow);
      }
    }
    for (const int column : litCells_) {
      const auto cell = static_cast<std::size_t>(column);
      // A pixel at the area's edge may light a cell beside it too, which keeps what it has.
      if (column >= area.column && column <= lastColumn) {
        cellRow[column] = BrailleCell{masks_[cell], MostDotsColour(cell, row + column)};
      }
      for (std::uint16_t ranks = ranks_[cell]; ranks != 0; ranks &= ranks - 1) {
        colourMasks_[cell * 16 + kColourPrecedence[15 - std::countr_zero(ranks)]] = 0;
      }
      masks_[cell] = 0;
      ranks_[cell] = 0;
    }
    litCells_.clear();
  }
}

CellArea BraillePacker::CellsCovering(const PageArea& area) const {
  if (area.Empty() || columns_ == 0 || rows_ == 0) return CellArea{};
  // The spans' beginnings and ends both rise from cell to cell: the cells that meet the area
  // are a run of columns and a run of rows.
  const auto meeting = [](const std::vector<Span>& spans, int from, int to) {
    const auto first = std::partition_point(spans.begin(), spans.end(),
                                            [&](const Span& s) { return s.end <= from; });
    const auto last =
        std::partition_point(first, spans.end(), [&](const Span& s) { return s.begin < to; });
    return Span{static_cast<int>(first - spans.begin()), static_cast<int>(last - spans.begin())};
  };
  const Span columns = meeting(cellColumns_, area.x, area.x + area.width);
  const Span rows = meeting(cellRows_, area.y, area.y + area.height);
  return CellArea{columns.begin, rows.begin, columns.end - columns.begin, rows.end - rows.begin};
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
