// World-to-screen lines: the mapping through the world window, its rounding and 16-bit wrap, and
// the wireframe and axes of the reset Scene in pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "control/video_mode.h"
#include "control/world_window.h"
#include "render/axes.h"
#include "render/world_lines.h"
#include "scene/scene_model.h"
#include "support/program_harness.h"

namespace {

// The pixel (x, y) that DrawWorldLine sends the world point to, read from the adapter's pen.
std::pair<int, int> PixelOf(const Adapter& adapter, double x, double y) {
  DrawWorldLine(0.0, 0.0, x, y, 1);
  return {adapter.CurrentX(), adapter.CurrentY()};
}

// The program after "{Enter}" on a VGA with the given memory, for its display state.
ProgramRun StartedProgram(int videoMemoryKB) {
  return RunScript("{Enter}", AdapterKind::Vga, videoMemoryKB);
}

}  // namespace

TEST(WorldLines, MapTheStartWindowOntoTheScreen) {
  struct Case {
    int memoryKB;
    double x, y;
    int px, py;
  };
  const Case cases[] = {
      {512, 0, 0, 320, 240},   {512, 1, 0, 400, 240},       {512, 0, 1, 320, 150},
      {256, 0, 0, 320, 175},   {256, 1, 0, 400, 175},       {256, 0, 1, 320, 109},
      {256, -4.0, 2.66, 0, 0}, {256, 4.0, -2.66, 640, 350},  // xMax and yMin lie just off the page
  };
  for (const Case& c : cases) {
    ProgramRun run = StartedProgram(c.memoryKB);
    EXPECT_EQ(PixelOf(*run.adapter, c.x, c.y), std::make_pair(c.px, c.py)) << c.x << "," << c.y;
  }
}

// The zoom steps that the web page's line under the picture tells, counted from the window: in
// and out, and on past the window turned inside out by the seventh step in.
TEST(WorldWindow, ZoomStepsCountFromTheStartWindow) {
  ProgramRun run = StartedProgram(256);
  EXPECT_EQ(ZoomSteps(), 0);
  const struct {
    void (*zoom)();
    int presses;
    int steps;
  } cases[] = {{ZoomIn, 3, 3}, {ZoomOut, 5, -2}, {ZoomOut, 40, -42}, {ZoomIn, 51, 9}};
  for (const auto& c : cases) {
    for (int i = 0; i < c.presses; ++i) c.zoom();
    EXPECT_EQ(ZoomSteps(), c.steps);
  }
}

TEST(WorldLines, RoundHalvesAwayFromZeroAndWrapToSixteenBits) {
  struct Case {
    double value;
    int rounded;
  };
  const Case cases[] = {{2.5, 3}, {-2.5, -3}, {0.49, 0}, {-0.49, 0}, {1.5, 2}, {-1.5, -2}};
  for (const Case& c : cases) EXPECT_EQ(RoundToPixel(c.value), c.rounded) << c.value;

  ProgramRun run = StartedProgram(256);
  // x = 2.5 / 80 left of xMin scales to -2.5, and so to column -3.
  EXPECT_EQ(PixelOf(*run.adapter, -4.0 - 2.5 / 80, 0).first, -3);
  // 40000 columns keep their low 16 bits: 40000 - 65536.
  EXPECT_EQ(PixelOf(*run.adapter, -4.0 + 40000.0 / 80, 0).first, 40000 - 65536);
}

TEST(WorldLines, AScaledValueBeyondThirtyTwoBitsIsRunTimeError207) {
  ProgramRun run = StartedProgram(256);
  try {
    DrawWorldLine(0.0, 0.0, 1e9, 0.0, 1);
    FAIL() << "no run-time error";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.exitStatus, 207);
    EXPECT_EQ(ended.message, "Runtime error 207");
  }
  EXPECT_EQ(RoundToPixel(2147483647.0), 2147483647);
  EXPECT_EQ(RoundToPixel(-2147483648.0), -2147483647 - 1);
  EXPECT_THROW(RoundToPixel(2147483647.5), RunEnded);
  EXPECT_THROW(RoundToPixel(std::nan("")), RunEnded);
}

TEST(Wireframe, AVertexBeyondThirtyTwoBitsStopsTheRunAtItsFirstEdge) {
  // In a turned Scene, vertex 3 of the central hypercube is put off every scale: its first edge,
  // 2-3, is the cube's second, so the run stops with the first edge drawn.
  auto pageAfter = [](const auto& draw) {
    ProgramRun run = RunScript("{Enter}1456", AdapterKind::Vga, 256);
    run.adapter->ClearActivePage();
    VertexSet scene = Scene;
    scene.X[CrossVertex(1, 3)] = 1e9;
    try {
      draw(scene);
      ADD_FAILURE() << "no run-time error";
    } catch (const RunEnded& ended) {
      EXPECT_EQ(ended.exitStatus, 207);
    }
    const std::uint8_t* page = run.adapter->PagePixels(run.adapter->ActivePage());
    return std::vector<std::uint8_t>(page, page + 640 * 350);
  };
  const auto wireframe = pageAfter([](const VertexSet& scene) { DrawWireframe(scene); });
  const auto firstEdge = pageAfter([](const VertexSet& scene) {
    DrawWorldLine(scene.X[1], scene.Y[1], scene.X[2], scene.Y[2], LineColour);
    DrawWorldLine(scene.X[2], scene.Y[2], scene.X[3], scene.Y[3], LineColour);
  });
  EXPECT_EQ(wireframe, firstEdge);
  EXPECT_TRUE(std::any_of(wireframe.begin(), wireframe.end(), [](auto p) { return p != 0; }));
}

TEST(Wireframe, TheResetSceneDrawsTheCentralSquareAndTheAxes) {
  struct Case {
    int memoryKB;
    int left, top, right, bottom;
    int originY, unitY;
  };
  const Case cases[] = {{512, 280, 195, 360, 285, 240, 150}, {256, 280, 142, 360, 208, 175, 109}};
  for (const Case& c : cases) {
    ProgramRun run = StartedProgram(c.memoryKB);
    const Adapter& a = *run.adapter;
    for (int x = c.left; x <= c.right; ++x) {
      if (x != 320) {  // the y axis crosses the top edge there
        EXPECT_EQ(ShownPixel(a, x, c.top), 1) << x;
      }
      EXPECT_EQ(ShownPixel(a, x, c.bottom), 1);
    }
    for (int y = c.top + 1; y < c.bottom; ++y) {
      EXPECT_EQ(ShownPixel(a, c.left, y), 1) << y;
      if (y != c.originY) {
        EXPECT_EQ(ShownPixel(a, c.right, y), 1) << y;
      }
    }
    // The axes, in cyan on top: x from the origin to (400, origin), y up to the unit row.
    for (int x = 320; x <= 400; ++x) EXPECT_EQ(ShownPixel(a, x, c.originY), 3) << x;
    for (int y = c.unitY; y <= c.originY; ++y) EXPECT_EQ(ShownPixel(a, 320, y), 3) << y;
    EXPECT_EQ(ShownPixel(a, 321, c.originY - 1), 0);
    EXPECT_EQ(ShownPixel(a, 319, c.originY), 0);
  }
}

TEST(Wireframe, DrawsInLineColourAndLeavesItsSceneAlone) {
  ProgramRun run = StartedProgram(256);
  const VertexSet before = Scene;
  LineColour = SecondColour;
  run.adapter->ClearActivePage();
  DrawWireframe(Scene);
  const std::uint8_t* page = run.adapter->PagePixels(run.adapter->ActivePage());
  int second = 0, other = 0;
  for (int i = 0; i < 640 * 350; ++i) {
    if (page[i] == 4) ++second;
    if (page[i] != 0 && page[i] != 4) ++other;
  }
  EXPECT_GT(second, 0);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(LineColour, SecondColour);
  EXPECT_EQ(Scene, before);
}

TEST(WorldLines, NoKeySequenceReachesRunTimeError207) {
  // The largest coordinate any view hands to DrawWorldLine: every vertex stays within sqrt(3) of
  // the origin (rotations keep lengths, the binocular turn too), the axes end at the images of
  // points within sqrt(2), and the perspective view's largest result is x d / (d - sqrt(2 (3 -
  // x^2))) at its worst x.
  const double d = 3.5;
  double largest = std::sqrt(3.0);
  for (double x = 0; x <= std::sqrt(3.0); x += 1e-5) {
    largest = std::max(largest, x * d / (d - std::sqrt(2 * (3 - x * x))));
  }
  EXPECT_LT(largest, 2.43);
  const double coordinate = largest + 0.01;

  // Every window that the zoom keys reach, in both directions, on the tallest screen.
  for (int memory : {256, 512}) {
    for (void (*zoom)() : {ZoomIn, ZoomOut}) {
      ProgramRun run = StartedProgram(memory);
      double worst = 0;
      for (int presses = 0; presses <= 20000; ++presses) {
        for (double sign : {-1.0, 1.0}) {
          worst = std::max(worst,
                           std::abs((sign * coordinate - WorldWindow.xMin) * WorldWindow.xScale));
          worst = std::max(worst,
                           std::abs((sign * coordinate - WorldWindow.yMin) * WorldWindow.yScale));
        }
        zoom();
      }
      // Far below 2^31, and even below 2^15: no pixel coordinate ever wraps either.
      EXPECT_LT(worst, 5000.0) << memory;
    }
  }
}
