// The lines the page strokes in its smooth look: the page's own, the second image and then the
// axes over the first image, in the palette's colours; none for a page written otherwise.
#include "frontends/web/canvas_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "control/driver.h"
#include "render/display_state.h"
#include "scene/builtin_objects.h"
#include "support/program_harness.h"

namespace {

double Rgb24(Rgb c) { return c.r * 65536.0 + c.g * 256.0 + c.b; }

}  // namespace

TEST(CanvasLines, ThePagesLinesInDrawingOrderAndThePalettesColours) {
  ProgramRun run = RunScript("{Enter}P3B", AdapterKind::Vga);
  const Adapter& adapter = *run.adapter;
  const PageLines lines = adapter.ShownLines();
  std::vector<double> numbers(static_cast<std::size_t>(lines.count) * kCanvasLineNumbers);
  ASSERT_EQ(CanvasLines(lines, adapter.ScreenPicture(), numbers.data()), 580);
  const auto& palette = adapter.Palette();
  // The first image's lines in their order, then the second image's, then the axes.
  const PageLine* first = lines.begin();
  const PageLine* axes = first + 288;
  const PageLine* second = axes + 4;
  const auto expect = [&](int at, const PageLine& line, int colour) {
    const double* n = numbers.data() + at * kCanvasLineNumbers;
    EXPECT_EQ(n[0], line.from.x);
    EXPECT_EQ(n[1], line.from.y);
    EXPECT_EQ(n[2], line.to.x);
    EXPECT_EQ(n[3], line.to.y);
    EXPECT_EQ(n[4], Rgb24(palette[static_cast<std::size_t>(colour)]));
    EXPECT_EQ(n[5], n[4]);
  };
  for (int i = 0; i < 288; ++i) expect(i, first[i], MainColour);
  for (int i = 0; i < 288; ++i) expect(288 + i, second[i], SecondColour);
  for (int i = 0; i < 4; ++i) expect(576 + i, axes[i], AxisColour);

  run.adapter->PagePixels(run.adapter->VisualPage())[0] = 1;
  EXPECT_EQ(CanvasLines(run.adapter->ShownLines(), adapter.ScreenPicture(), numbers.data()), -1);
}

// With depth by w, the unturned tesseract's cell at w = -1 is the bright form of the main colour
// at both ends of its twelve lines, the cell at w = +1 the dark form, and each of the eight lines
// across w runs from the bright form at its end in the first cell to the dark one in the second.
TEST(CanvasLines, ShadedLinesTakeTheirEndsColoursByW) {
  UseObject(*BuiltInObject("tesseract"));
  ProgramRun run = RunScript("{Enter}W", AdapterKind::Vga);
  UseObject(CrossObject());
  const Adapter& adapter = *run.adapter;
  const PageLines lines = adapter.ShownLines();
  std::vector<double> numbers(static_cast<std::size_t>(lines.count) * kCanvasLineNumbers);
  ASSERT_EQ(CanvasLines(lines, adapter.ScreenPicture(), numbers.data()), 32 + 4);
  const double bright = Rgb24(Rgb{0x55, 0x55, 0xFF});
  const double dark = Rgb24(Rgb{0x00, 0x00, 0xAA});
  struct End {
    double x, y, colour;
  };
  std::vector<End> cells;   // the ends of the lines of one colour, in it
  std::vector<End> across;  // the ends of the lines of two
  for (int at = 0; at < 32; ++at) {
    const double* n = numbers.data() + at * kCanvasLineNumbers;
    for (const double colour : {n[4], n[5]}) EXPECT_TRUE(colour == bright || colour == dark);
    std::vector<End>& ends = n[4] == n[5] ? cells : across;
    ends.push_back({n[0], n[1], n[4]});
    ends.push_back({n[2], n[3], n[5]});
  }
  ASSERT_EQ(cells.size(), 2u * 24);
  ASSERT_EQ(across.size(), 2u * 8);
  EXPECT_EQ(
      std::count_if(cells.begin(), cells.end(), [&](const End& e) { return e.colour == bright; }),
      24);
  for (std::size_t at = 0; at < across.size(); at += 2) {
    EXPECT_NE(across[at].colour, across[at + 1].colour);
    // Each end lies on the cell of its colour.
    for (const End& end : {across[at], across[at + 1]}) {
      EXPECT_TRUE(std::any_of(cells.begin(), cells.end(),
                              [&](const End& c) {
                                return c.colour == end.colour && std::abs(c.x - end.x) < 1e-9 &&
                                       std::abs(c.y - end.y) < 1e-9;
                              }))
          << "an end at " << end.x << "," << end.y << " off its cell";
    }
  }
}
