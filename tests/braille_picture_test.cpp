// Braille packing of small known pictures, the picture's place on the terminal, and the bytes of
// terminal frames.
#include "frontends/terminal/braille_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "frontends/terminal/terminal_frame.h"
#include "support/program_harness.h"

namespace {

// The EGA's colours 0 to 15.
const std::array<Rgb, 16> kEgaColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// A picture written as rows of colour numbers in hexadecimal, '.' for 0.
std::vector<std::uint8_t> Picture(const std::vector<std::string>& rows) {
  std::vector<std::uint8_t> pixels;
  for (const std::string& row : rows) {
    for (char c : row) {
      // Each character is parsed on its own, so "1414" gives four pixels and not one number.
      // std::stoi throws on a character that is no hexadecimal digit, so a mistyped picture stops
      // the test.
      pixels.push_back(
          c == '.' ? 0 : static_cast<std::uint8_t>(std::stoi(std::string(1, c), nullptr, 16)));
    }
  }
  return pixels;
}

// The picture's rows must be of one length, since the test takes the width from the first. A cell
// is 2 dots wide and 4 high, so columns and rows of 2 and 2 make 4 x 8 dots.
struct PackCase {
  const char* name;
  std::vector<std::string> picture;
  int columns;
  int rows;
  std::string braille;  // rows of cells, joined by '\n'
  std::string colours;  // each cell's colour number in hexadecimal, rows joined by '\n'
};

std::string BrailleText(const std::vector<BrailleCell>& cells, int columns) {
  std::string text;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // The break goes before the first cell of a row, and i > 0 keeps it off the very first: four
    // cells in two columns get one break, before cell 2, and none at the end.
    if (i > 0 && i % static_cast<std::size_t>(columns) == 0) text += '\n';
    const std::array<char, 3> glyph = BrailleUtf8(cells[i].mask);
    text.append(glyph.data(), glyph.size());
  }
  return text;
}

std::string ColourText(const std::vector<BrailleCell>& cells, int columns) {
  std::string text;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0 && i % static_cast<std::size_t>(columns) == 0) text += '\n';
    // The colour indexes a string of sixteen digits, so it must be 0 to 15.
    text += "0123456789ABCDEF"[cells[i].colour];
  }
  return text;
}

TEST(BraillePictureTest, PacksKnownPictures) {
  // In the first case a dot is one pixel: the first cell has its top left dot (0x01) and the right
  // dot of its second row (0x10), mask 0x11. In the case "1414" each cell has two dots of 1 and
  // two of 4, so the tied colours in order are 4, 1; cell 0 takes 4 and cell 1 takes 1, giving
  // "41".
  const std::vector<PackCase> cases = {
      {"each dot its own bit, one pixel a dot",
       {"1...", ".1..", "..1.", "...1", "1...", "....", "....", "...1"},
       2,
       2,
       "⠑⢄\n⠁⢀",
       "11\n11"},
      {"every dot of a cell", {"11", "11", "11", "11"}, 1, 1, "⣿", "1"},
      {"the right column alone", {".4", ".4", ".4", ".4"}, 1, 1, "⢸", "4"},
      {"one lit pixel lights its whole block when the picture shrinks",
       {"........", "........", "........", "......2.", "........", "........", "........",
        "........"},
       2,
       1,
       "⠀⠐",
       "02"},
      {"a thin line across a shrunk picture never vanishes",
       {"........", "........", "........", "........", "........", "........", "........",
        "EEEEEEEE"},
       1,
       1,
       "⣀",
       "E"},
      {"the colour of most of the dots, an axis pixel among the main lines",
       {"13", "11", "11", "11"},
       1,
       1,
       "⣿",
       "1"},
      {"of colours with as many dots, the second image's over the main one's, then in turn",
       {"1414", "1414", "....", "...."},
       2,
       1,
       "⠛⠛",
       "41"},
      {"three colours with as many dots in turn, from the axes'",
       {"131313", "4.4.4.", "......", "......"},
       3,
       1,
       "⠋⠋⠋",
       "341"},
      {"of as many dots, the main colour of the four-colour mode under its second colour",
       {"22", "11", "..", ".."},
       1,
       1,
       "⠛",
       "1"},
      {"of as many dots, the axes over the second image", {"43", "34", "..", ".."}, 1, 1, "⠛", "3"},
      {"colours the program does not draw come after its own",
       {"9F", "2.", "..", ".."},
       1,
       1,
       "⠋",
       "2"},
      {"a dot whose block holds two colours counts for each",
       {"41..", "41..", "1...", "1..."},
       1,
       1,
       "⡇",
       "1"},
      {"a grown picture repeats its pixels", {"5.", ".."}, 2, 1, "⠛⠀", "50"},
      {"a dark picture", {"....", "....", "....", "...."}, 1, 1, "⠀", "0"},
  };
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int width = static_cast<int>(c.picture[0].size());
    const int height = static_cast<int>(c.picture.size());
    BraillePacker packer;
    // The packer is given its sizes before Pack, and the cells handed to Pack number exactly
    // columns * rows, row after row.
    packer.Resize(width, height, c.columns, c.rows);
    std::vector<BrailleCell> cells(static_cast<std::size_t>(c.columns * c.rows));
    packer.Pack(Picture(c.picture).data(), cells);
    EXPECT_EQ(BrailleText(cells, c.columns), c.braille);
    EXPECT_EQ(ColourText(cells, c.columns), c.colours);
  }
}

// The packing block by block, as the dots are defined: each dot's pixels in turn.
std::vector<BrailleCell> PackedBlockByBlock(const std::vector<std::uint8_t>& pixels, int width,
                                            int height, int columns, int rows) {
  // The half-open span of pixels behind dot i of count. Shrinking 8 pixels to 2 dots, dot 1 has
  // pixels 4 to 7. Growing 2 pixels to 4 dots, the end for dot 0 would be 0 and its span empty, so
  // it is raised to begin + 1; dots 0 and 1 then both show pixel 0.
  auto blocks = [](int size, int count, int i) {
    const int begin = std::min(i * size / count, size - 1);
    return std::pair{begin, std::max(begin + 1, (i + 1) * size / count)};
  };
  // Indexed by the dot's row and side, as Unicode numbers braille dots: the upper three rows run
  // down the left side and then the right, and the fourth row has the two highest bits.
  static constexpr std::uint8_t kBits[4][2] = {
      {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  std::vector<BrailleCell> cells;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      std::array<int, 16> dots{};  // the dots each colour has in the cell
      std::uint8_t mask = 0;
      for (int dotRow = 0; dotRow < 4; ++dotRow) {
        for (int side = 0; side < 2; ++side) {
          const auto [top, bottom] = blocks(height, 4 * rows, 4 * row + dotRow);
          const auto [left, right] = blocks(width, 2 * columns, 2 * column + side);
          // Flags and not counts, so that a colour gains at most one dot from a block however many
          // of its pixels lie there. In the case "41..", "41..", "1...", "1...", colour 1 has four
          // dots and colour 4 two, so the cell shows 1.
          std::array<bool, 16> present{};
          for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
              // Only the low four bits are the colour, so a pixel of 0x10 is dark.
              const int colour = pixels[static_cast<std::size_t>(y * width + x)] & 0x0F;
              // The comma keeps both assignments under the one condition: colour 0 neither counts
              // as present nor lights the dot.
              if (colour != 0)
                present[static_cast<std::size_t>(colour)] = true, mask |= kBits[dotRow][side];
            }
          }
          for (std::size_t colour = 1; colour < 16; ++colour) dots[colour] += present[colour];
        }
      }
      // The colour with the most dots; of those with as many in the order of the axes' colour,
      // the second images' (4, or 1 in the four-colour mode), the main images', then the rest.
      static constexpr std::uint8_t kOrder[] = {3, 4, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
      // Cells take the colours with as many dots in turn.
      int most = 0;
      for (const std::uint8_t colour : kOrder) most = std::max(most, dots[colour]);
      std::vector<std::uint8_t> tied;
      for (const std::uint8_t colour : kOrder) {
        // Without the test for most > 0 a dark cell would have all fifteen colours tied at no dots
        // and would show one of them; as it is, the list stays empty and the cell gets colour 0.
        if (most > 0 && dots[colour] == most) tied.push_back(colour);
      }
      // Neighbouring cells step through the tied colours along rows and columns alike. With 3, 4
      // and 1 tied, the cells of row 0 take 3, 4, 1 and row 1 begins with 4.
      const std::uint8_t shown =
          tied.empty() ? 0 : tied[static_cast<std::size_t>(row + column) % tied.size()];
      cells.push_back(BrailleCell{mask, shown});
    }
  }
  return cells;
}

// Compares the packer with the plain block by block reckoning above on random pictures, so the two
// must agree on masks, on ties and on rounding at uneven sizes.
TEST(BraillePictureTest, PacksEveryDotFromItsBlockWhateverTheSizes) {
  // Sparse lines as in a frame, and pictures smaller and larger than their dots.
  struct Size {
    int width, height, columns, rows;
  };
  // In dots, 128 x 48 cells are 256 x 192, which shrinks 640 x 350; 179 x 67 are 358 x 268, which
  // grows 320 x 200; and 5 x 4 are 10 x 16, which shrinks 13 x 9 in width and grows it in height.
  const Size sizes[] = {{640, 350, 128, 48}, {640, 480, 179, 67}, {320, 200, 179, 67},
                        {640, 200, 7, 3},    {13, 9, 5, 4},       {640, 350, 1, 1}};
  std::mt19937 random(437);
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " in " +
                 std::to_string(size.columns) + "x" + std::to_string(size.rows));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.width * size.height));
    // The distribution includes both its ends, hence the size less one.
    std::uniform_int_distribution<std::size_t> at(0, pixels.size() - 1);
    std::uniform_int_distribution<int> colour(1, 255);  // the high bits are not the colour's
    BraillePacker packer;
    packer.Resize(size.width, size.height, size.columns, size.rows);
    std::vector<BrailleCell> cells(static_cast<std::size_t>(size.columns * size.rows));
    // The second picture, on the same packer, shows that nothing is left of the first.
    for (int picture = 0; picture < 2; ++picture) {
      std::fill(pixels.begin(), pixels.end(), 0);
      // Places may repeat, the later value standing. In 640 x 350 pixels this lights under one in
      // a hundred, while the 117 pixels of 13 x 9 are nearly all written.
      for (int i = 0; i < 2000; ++i) pixels[at(random)] = static_cast<std::uint8_t>(colour(random));
      packer.Pack(pixels.data(), cells);
      EXPECT_EQ(cells,
                PackedBlockByBlock(pixels, size.width, size.height, size.columns, size.rows));
    }
  }
}

// Repacks only the cells over a changed area, then compares all cells with a full reckoning. That
// fails both when CellsCovering leaves out a cell that changed and when the partial Pack disturbs
// its neighbours.
TEST(BraillePictureTest, PacksTheCellsCoveringAChangedAreaAsTheWholePictureWould) {
  struct Size {
    int width, height, columns, rows;
  };
  const Size sizes[] = {{640, 350, 128, 48}, {640, 480, 179, 67}, {320, 200, 179, 67},
                        {640, 200, 7, 3},    {13, 9, 5, 4},       {640, 350, 1, 1}};
  std::mt19937 random(1021);
  // A number from 0 to n - 1; n must be above 0, as it is the divisor.
  const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " in " +
                 std::to_string(size.columns) + "x" + std::to_string(size.rows));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.width * size.height));
    BraillePacker packer;
    packer.Resize(size.width, size.height, size.columns, size.rows);
    std::vector<BrailleCell> cells(static_cast<std::size_t>(size.columns * size.rows));
    // Packs the dark picture whole, so that cells outside the areas below start from a true state.
    packer.Pack(pixels.data(), cells);
    for (int change = 0; change < 40; ++change) {
      const int x = below(size.width), y = below(size.height);
      // The sides are at least 1 and end at the picture's edge at the latest: at x = 639 of 640
      // the width can only be 1.
      const PageArea area{x, y, 1 + below(size.width - x),
                          1 + below(std::min(40, size.height - y))};
      // Pixels lit and cleared within the area only.
      for (int i = 0; i < 60; ++i) {
        const int px = area.x + below(area.width), py = area.y + below(area.height);
        pixels[static_cast<std::size_t>(py * size.width + px)] =
            below(3) == 0 ? 0 : static_cast<std::uint8_t>(below(16));
      }
      const CellArea covering = packer.CellsCovering(area);
      EXPECT_FALSE(covering.Empty());
      // The same cells are handed in each time, so those outside the covering area keep what
      // earlier changes left there.
      packer.Pack(pixels.data(), cells, covering);
      // Fatal, because each change builds on the cells of the one before and a first difference
      // would spread to the later ones.
      ASSERT_EQ(cells, PackedBlockByBlock(pixels, size.width, size.height, size.columns, size.rows))
          << "after change " << change;
    }
  }
  // No more cells than the area's pixels reach: 640 pixels are 5 to a cell column, 350 rows
  // 7 or 8 to a cell row (the first seven).
  BraillePacker packer;
  // A cell row is 350 / 48, about 7.29 pixels: row 0 covers pixel rows 0 to 6, and row 1 covers 7
  // to 13.
  packer.Resize(640, 350, 128, 48);
  EXPECT_EQ(packer.CellsCovering(PageArea{0, 0, 5, 1}), (CellArea{0, 0, 1, 1}));
  EXPECT_EQ(packer.CellsCovering(PageArea{5, 0, 1, 1}), (CellArea{1, 0, 1, 1}));
  // Pixels 4 and 5 lie on either side of the border between columns 0 and 1, while rows 7 and 8
  // are both in cell row 1.
  EXPECT_EQ(packer.CellsCovering(PageArea{4, 7, 2, 2}), (CellArea{0, 1, 2, 1}));
  EXPECT_EQ(packer.CellsCovering(PageArea{0, 0, 640, 350}), (CellArea{0, 0, 128, 48}));
  EXPECT_TRUE(packer.CellsCovering(PageArea{}).Empty());
}

TEST(BraillePictureTest, FitsTheLargestFourByThreePictureCentred) {
  struct FitCase {
    int terminalColumns, terminalRows;
    PictureFit fit;
  };
  // Expected are columns, rows, left and top. For 200 x 50, the 50 rows are 200 dots, 4:3 of that
  // is 266.7 dots or 133 columns, and half of the 67 left over, rounded down, is 33.
  const FitCase cases[] = {
      {80, 24, {64, 24, 8, 0}},    // rows limit: 128 x 96 dots
      {100, 30, {80, 30, 10, 0}},  // 160 x 120 dots
      {80, 50, {80, 30, 0, 10}},   // columns limit
      {200, 50, {133, 50, 33, 0}},
      {3, 1, {3, 1, 0, 0}},
      {2, 10, {}},  // too narrow for a whole row of cells
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.terminalColumns) + "x" + std::to_string(c.terminalRows));
    // With no cell size given the fit is that of cells twice as high as wide; the table below has
    // 100 x 30 with 10 x 20 cells giving the same result.
    EXPECT_EQ(FitPicture(c.terminalColumns, c.terminalRows), c.fit);
  }
  // Cells of the terminal's own shape, in pixels: the picture is 4:3 in them.
  struct CellCase {
    int terminalColumns, terminalRows, cellWidth, cellHeight;
    PictureFit fit;
  };
  // With 120 x 45 cells of 6 x 13, the width of 720 pixels allows a height of 540, which is 41
  // whole rows or 533 pixels; 4:3 of that is 710.7, nearest to 118 columns.
  const CellCase cells[] = {
      {100, 30, 8, 15, {75, 30, 12, 0}},  // 600 x 450 pixels, where 1:2 cells give 80 columns
      {100, 30, 10, 20, {80, 30, 10, 0}},
      {120, 45, 6, 13, {118, 41, 1, 2}},  // 708 x 533 of 720 x 585: the columns limit
      {120, 40, 6, 13, {116, 40, 2, 0}},  // the rows limit
      {80, 50, 9, 18, {80, 30, 0, 10}},   // 720 x 540
  };
  for (const CellCase& c : cells) {
    SCOPED_TRACE(std::to_string(c.cellWidth) + "x" + std::to_string(c.cellHeight) + " cells");
    const PictureFit fit = FitPicture(c.terminalColumns, c.terminalRows, c.cellWidth, c.cellHeight);
    EXPECT_EQ(fit, c.fit) << fit.columns << "x" << fit.rows << " at " << fit.left << "," << fit.top;
  }
}

TEST(BraillePictureTest, NearestTerminalColours) {
  // The EGA's colours in the terminal's order (blue and red change places, brown is yellow).
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(NearestTerminalColour(kEgaColours[static_cast<std::size_t>(i)]), expected[i])
        << "EGA colour " << i;
  }
  // Not an EGA colour: its squared distance is 5618 to the bright red and 9273 to the dark one, so
  // the bright red's number is expected.
  EXPECT_EQ(NearestTerminalColour(Rgb{0xFF, 0x20, 0x20}), 9);
  EXPECT_EQ(NearestTerminalColour(Rgb{0x20, 0x20, 0x20}), 0);
}

TEST(BraillePictureTest, ColourDepthFromColorTerm) {
  EXPECT_EQ(ColourDepthFromColorTerm("truecolor"), ColourDepth::TrueColour);
  EXPECT_EQ(ColourDepthFromColorTerm("24bit"), ColourDepth::TrueColour);
  EXPECT_EQ(ColourDepthFromColorTerm("256color"), ColourDepth::Sixteen);
  EXPECT_EQ(ColourDepthFromColorTerm(""), ColourDepth::Sixteen);
  // std::getenv returns a null pointer for a variable that is not set, so null has to be accepted.
  EXPECT_EQ(ColourDepthFromColorTerm(nullptr), ColourDepth::Sixteen);
}

TEST(TerminalFrameTest, WritesOnlyTheCellsThatChanged) {
  FrameComposer composer;
  // Three columns and two rows, 4 from the left and 1 from the top. Terminal positions count from
  // 1, so the first cell is at row 2, column 5.
  composer.Resize(PictureFit{3, 2, 4, 1});
  // A view of the composer's own cells: what is written through it below is what the following
  // Compose calls see.
  auto cells = composer.Cells();
  cells[0] = {0x01, 1};  // blue
  cells[1] = {0x08, 4};  // red
  // Index 4 is the middle of the second row. It is red like the last glyph of the first row, so
  // the expected bytes carry no new colour code after the cursor moves.
  cells[4] = {0xFF, 4};
  // The first frame writes every cell: blanks on colour 0 too. One cursor move a row.
  EXPECT_EQ(composer.Compose(kEgaColours, ColourDepth::Sixteen),
            "\x1b[2;5H\x1b[0;40;34m⠁\x1b[31m⠈ "
            "\x1b[3;5H ⣿ \x1b[0m");
  EXPECT_EQ(composer.Compose(kEgaColours, ColourDepth::Sixteen), "");

  cells[1] = {0x08, 15};  // only the colour changes
  // Cell 5 is apart from cell 1, so it needs a cursor move of its own, to row 3, column 7; it
  // shares the colour, so no second colour code.
  cells[5] = {0x40, 15};
  EXPECT_EQ(composer.Compose(kEgaColours, ColourDepth::Sixteen),
            "\x1b[2;6H\x1b[0;40;97m⠈\x1b[3;7H⡀\x1b[0m");

  cells[4] = {};
  EXPECT_EQ(composer.Compose(kEgaColours, ColourDepth::TrueColour),
            "\x1b[2;5H\x1b[0;48;2;0;0;0;38;2;0;0;170m⠁\x1b[38;2;255;255;255m⠈ "
            "\x1b[3;5H  ⡀\x1b[0m")
      << "a new colour depth rewrites every cell";
}

TEST(TerminalFrameTest, ANewBackgroundRewritesEveryCell) {
  FrameComposer composer;
  composer.Resize(PictureFit{2, 1, 0, 0});
  composer.Cells()[0] = {0x01, 15};
  // Sets what the composer takes to be on the terminal; without it the next frame would be a first
  // one and write every cell anyway.
  composer.Compose(kEgaColours, ColourDepth::Sixteen);
  std::array<Rgb, 16> blueBackground = kEgaColours;
  // No cell changes, but colour 0 is the background of all, blank ones included, so the expected
  // frame has both cells again, on background 44 and not 40.
  blueBackground[0] = kEgaColours[1];
  EXPECT_EQ(composer.Compose(blueBackground, ColourDepth::Sixteen),
            "\x1b[1;1H\x1b[0;44;97m⠁ \x1b[0m");
}

}  // namespace

TEST(TerminalFrameTest, FramesOfTheCellsCoveringWhatChangedAreTheWholePagesFrames) {
  struct Case {
    AdapterKind kind;
    int columns, rows;
    ColourDepth depth;
  };
  // Page flips on the VGA and one page on the CGA, whose picture is narrower than its dots.
  const Case cases[] = {{AdapterKind::Vga, 160, 48, ColourDepth::Sixteen},
                        {AdapterKind::Vga, 80, 24, ColourDepth::TrueColour},
                        {AdapterKind::Cga, 240, 67, ColourDepth::Sixteen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    const PictureFit fit = FitPicture(c.columns, c.rows);
    // Each side has its own composer, since the bytes of a frame depend on what that composer
    // wrote before.
    struct Terminal {
      BraillePacker packer;
      FrameComposer composer;
    } partial, whole;
    // Lives outside the callback, so that it carries over from one page to the next and the area
    // taken is what changed between them.
    ShownPageCopy copy;
    int pages = 0;
    long changedCells = 0;
    RunScript("{Enter}111222ZZ333O44PP5B66UUU7R8899ASDFGHJKL;'[1111ZZZZ2222", c.kind, 0, false,
              [&](const Adapter& adapter) {
                // A failed ASSERT in the callback leaves only the callback, not the script's run;
                // this turns the remaining pages into no-ops, so one fault is not reported for
                // each.
                if (::testing::Test::HasFatalFailure()) return;
                const GraphicsMode* mode = adapter.ShownMode();
                // The mode's size is first known when a page is shown, so the sizes are set on the
                // first call. The increment here makes the page numbers in the messages count from
                // 1.
                if (pages++ == 0) {
                  for (Terminal* t : {&partial, &whole}) {
                    t->composer.Resize(fit);
                    t->packer.Resize(mode->width, mode->height, fit.columns, fit.rows);
                  }
                }
                const CellArea changed = partial.packer.CellsCovering(adapter.TakeShownPage(copy));
                changedCells += changed.columns * changed.rows;
                partial.packer.Pack(adapter.ShownPixels(), partial.composer.Cells(), changed);
                whole.packer.Pack(adapter.ShownPixels(), whole.composer.Cells());
                ASSERT_TRUE(std::ranges::equal(partial.composer.Cells(), whole.composer.Cells()))
                    << "page " << pages;
                // Both composers run on every page, even where nothing changed, so that their
                // records of the terminal stay in step.
                ASSERT_EQ(partial.composer.Compose(adapter.Palette(), c.depth, changed),
                          whole.composer.Compose(adapter.Palette(), c.depth))
                    << "page " << pages;
              });
    // Guards against a run that shows few pages or none, in which the comparisons above would
    // prove little.
    EXPECT_GT(pages, 30);
    // On average less than half the picture is repacked a page. 160 x 48 fits 128 x 48 or 6144
    // cells, so 40 pages must change fewer than 122880 in all.
    EXPECT_LT(changedCells * 2, static_cast<long>(pages) * fit.CellCount())
        << "most pages changed in part only";
  }
}
