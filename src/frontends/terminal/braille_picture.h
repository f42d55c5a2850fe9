// A picture of colour numbers packed into Unicode braille cells (2 x 4 dots a cell, U+2800 + dot
// mask) for a terminal, scaled to the terminal, each cell in the colour of most of its dots, so
// that the two images of the binocular pair, running close beside each other, each keep the cells
// where they are most; where colours have as many dots, neighbouring cells take them in turn.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/adapter.h"

struct BrailleCell {
  std::uint8_t mask = 0;    // dot bits by row (left, right): 01 08 / 02 10 / 04 20 / 40 80
  std::uint8_t colour = 0;  // the lit colour number the cell shows; 0 when no dot is lit

  friend bool operator==(const BrailleCell&, const BrailleCell&) = default;
};

// Where the picture goes on a terminal, in character cells.
struct PictureFit {
  int columns = 0;
  int rows = 0;
  int left = 0;  // first column and row, from 0
  int top = 0;

  int CellCount() const { return columns * rows; }
  friend bool operator==(const PictureFit&, const PictureFit&) = default;
};

// A rectangle of a picture's cells: `columns` cells from `column`, `rows` rows from `row`.
struct CellArea {
  int column = 0;
  int row = 0;
  int columns = 0;
  int rows = 0;

  bool Empty() const { return columns <= 0 || rows <= 0; }
  friend bool operator==(const CellArea&, const CellArea&) = default;
};

// The largest picture of the monitor's shape (4:3 unless given) that fits a terminal of that
// size, centred, for cells of that shape (in pixels, or any unit); without one a cell is taken to
// be twice as tall as wide.
PictureFit FitPicture(int terminalColumns, int terminalRows, int cellWidth = 1, int cellHeight = 2,
                      int aspectWidth = 4, int aspectHeight = 3);

// Packs width x height pictures into columns x rows cells. Each dot stands for a block of
// pixels and is lit when any pixel of the block is not colour 0, so thin lines never vanish. A
// colour's dots in a cell are those whose blocks hold a pixel of it; the cell shows the colour
// with the most.
class BraillePacker {
 public:
  // Lays out the pixel blocks of every dot; allocates, so call it only when a size changes.
  void Resize(int width, int height, int columns, int rows);
  // Packs the picture (colour numbers 0 to 15, row by row) into columns x rows cells.
  void Pack(const std::uint8_t* pixels, std::span<BrailleCell> cells) {
    Pack(pixels, cells, CellArea{0, 0, columns_, rows_});
  }
  // Packs only the cells of `area`, leaving the others as they are.
  void Pack(const std::uint8_t* pixels, std::span<BrailleCell> cells, const CellArea& area);
  // The cells whose dots' blocks hold a pixel of the area: all that a change there can change.
  CellArea CellsCovering(const PageArea& area) const;

 private:
  struct Span {
    int begin, end;
  };
  // Lights the dots of pixels [begin, end) of one pixel row of dot row `dotRow` (0 to 3) of the
  // cell row being packed.
  void PackPixelRow(const std::uint8_t* line, int begin, int end, int dotRow);
  void LightPixel(int x, std::uint8_t colour, int dotRow);
  // The colour a lit cell of the row being packed shows; `parity` is the cell's row and column
  // added up.
  std::uint8_t MostDotsColour(std::size_t cell, int parity) const;

  int width_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<Span> dotRows_;      // pixel rows of each dot row
  std::vector<Span> dotColumns_;   // pixel columns of each dot column
  std::vector<Span> cellColumns_;  // pixel columns of each cell column
  std::vector<Span> cellRows_;     // pixel rows of each cell row
  std::vector<Span> pixelDots_;    // the dot columns whose blocks hold each pixel column
  // The cell row being packed: each cell's dots, the set of its lit colours' ranks
  // (kColourRank), the dots of each colour (16 masks a cell), and the cells lit so far, whose
  // sets are the only ones not empty.
  std::vector<std::uint8_t> masks_;
  std::vector<std::uint16_t> ranks_;
  std::vector<std::uint8_t> colourMasks_;
  std::vector<int> litCells_;
};

// The UTF-8 bytes of the braille character with this dot mask.
std::array<char, 3> BrailleUtf8(std::uint8_t mask);

// The number (0 to 15, in the terminal's order: black, red, green, yellow, blue, magenta, cyan,
// white, then their bright forms) of the standard terminal colour nearest to the colour.
int NearestTerminalColour(Rgb colour);
