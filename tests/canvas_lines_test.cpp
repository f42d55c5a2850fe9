// The lines the page strokes in its smooth look: the page's own, the second image and then the
// axes over the first image, in the palette's colours; none for a page written otherwise.
#include "frontends/web/canvas_lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/display_state.h"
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
  };
  for (int i = 0; i < 288; ++i) expect(i, first[i], MainColour);
  for (int i = 0; i < 288; ++i) expect(288 + i, second[i], SecondColour);
  for (int i = 0; i < 4; ++i) expect(576 + i, axes[i], AxisColour);

  run.adapter->PagePixels(run.adapter->VisualPage())[0] = 1;
  EXPECT_EQ(CanvasLines(run.adapter->ShownLines(), adapter.ScreenPicture(), numbers.data()), -1);
}
