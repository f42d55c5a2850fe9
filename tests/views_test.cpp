// The perspective view, the binocular pass and the frame: worked examples, and the Scene left
// unchanged by every view.
#include "render/views.h"

#include <gtest/gtest.h>

#include <cmath>

#include "control/driver.h"
#include "control/video_mode.h"
#include "control/world_window.h"
#include "render/view_state.h"
#include "scene/rotations.h"
#include "support/program_harness.h"

namespace {

// A set holding one vertex. Its coordinates go in at index 1, the first vertex's place, so the
// tests read the result back from X[1] and Y[1].
VertexSet OnePoint(double x, double y, double z, double w) {
  VertexSet set;
  set.Resize(1);
  set.X[1] = x;
  set.Y[1] = y;
  set.Z[1] = z;
  set.W[1] = w;
  return set;
}

}  // namespace

TEST(Perspective, ProjectsThroughBothStages) {
  struct Case {
    double x, y, z, w, px, py;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0},
      {0.3, -0.7, 0, 0, 0.3, -0.7},
      {1, 1, 0, 3.5, 0.5, 0.5},
      {1, 1, 1, 0, 7.0 / 9, 7.0 / 9},
      {-0.5, -0.5, -0.5, -0.5, -0.7, -0.7},
      {0.5, 0.5, 0.5, 0.5, 7.0 / 18, 7.0 / 18},
  };
  for (const Case& c : cases) {
    VertexSet projected = OnePoint(0, 0, 0, 0);
    ProjectPerspective(OnePoint(c.x, c.y, c.z, c.w), 3.5, projected);
    EXPECT_NEAR(projected.X[1], c.px, 1e-11) << c.x << c.y << c.z << c.w;
    EXPECT_NEAR(projected.Y[1], c.py, 1e-11);
  }
  // Both stages together: X = x d / (z + w + d), up to the rounding of the stored first stage.
  const double d = 3.5;
  // z + w runs from -1.7 to 1.3 here, so the divisor stays between 1.8 and 4.8 and never comes
  // near zero.
  for (double z : {-0.8, 0.0, 0.9}) {
    for (double w : {-0.9, 0.4}) {
      VertexSet p = OnePoint(0, 0, 0, 0);
      ProjectPerspective(OnePoint(0.6, -0.3, z, w), d, p);
      EXPECT_NEAR(p.X[1], 0.6 * d / (z + w + d), 1e-11);
      EXPECT_NEAR(p.Y[1], -0.3 * d / (z + w + d), 1e-11);
    }
  }
}

TEST(Perspective, TheResetSceneShowsTheNearCornerLargerAndTheAxesUnprojected) {
  ProgramRun run = RunScript("p");
  const Adapter& a = *run.adapter;
  // Hypercube 1's near corner at world (-0.7, -0.7), its far corner at (7/18, 7/18).
  const auto column = [](double x) { return static_cast<int>(std::round((x + 4.0) * 80)); };
  // Rows count downwards while y grows upwards, hence the subtraction from 350: y = -0.7 gives
  // 1.96 * 65.79 = 129 and so row 221.
  const auto row = [](double y) {
    return 350 - static_cast<int>(std::round((y + 2.66) * (350 / 5.32)));
  };
  EXPECT_EQ(ShownPixel(a, column(-0.7), row(-0.7)), 1);
  EXPECT_EQ(ShownPixel(a, column(7.0 / 18), row(7.0 / 18)), 1);
  // The axes are the same lines as in the flat view.
  for (int x = 320; x <= 400; ++x) EXPECT_EQ(ShownPixel(a, x, 175), 3);
  // World 0 to 1 on each axis: columns 320 to 400 across, rows 175 up to 109. A projected axis
  // would miss some of these pixels.
  for (int y = 109; y <= 175; ++y) EXPECT_EQ(ShownPixel(a, 320, y), 3);
}

TEST(Binocular, TheSecondImageIsTheSceneTurnedInTheXZPlane) {
  ProgramRun run = RunScript("b");
  const Adapter& a = *run.adapter;
  const double s = std::sin(-5.0 * 0.01745), c = std::cos(-5.0 * 0.01745);
  // Hypercube 1's corner (-0.5, -0.5, -0.5, -0.5) in red at x = -0.5 (c - s), y = -0.5.
  const int x = static_cast<int>(std::round((-0.5 * (c - s) + 4.0) * 80));
  const int y = 350 - static_cast<int>(std::round((-0.5 + 2.66) * (350 / 5.32)));
  // Unturned, the corner would be in column 280; being left of it, the pixel tested next belongs
  // to the second image alone.
  EXPECT_LT(x, 280);
  EXPECT_EQ(ShownPixel(a, x, y), 4);
  // The pass draws in a colour of its own and must put the shared line colour back.
  EXPECT_EQ(LineColour, MainColour);

  struct Case {
    AdapterKind kind;
    int second;
  };
  // These modes differ in size, so the same 8 by 5.32 world window is scaled by the mode's own
  // width and height.
  for (const Case& k : {Case{AdapterKind::Cga, 1}, Case{AdapterKind::Hercules, 1}}) {
    ProgramRun other = RunScript("b", k.kind);
    const GraphicsMode* mode = other.adapter->ShownMode();
    const int ox = static_cast<int>(std::round((-0.5 * (c - s) + 4.0) * (mode->width / 8.0)));
    const int oy =
        mode->height - static_cast<int>(std::round((-0.5 + 2.66) * (mode->height / 5.32)));
    EXPECT_EQ(ShownPixel(*other.adapter, ox, oy), k.second) << static_cast<int>(k.kind);
  }
}

// The turn here is 3 * 0.01745 radians, not the flat view's 5. The vertex lands in column 353, two
// to the right of the first image's 351.
TEST(Binocular, InPerspectiveTheSecondImageIsThePerspectiveOfTheTurnedScene) {
  ProgramRun run = RunScript("pb");
  const double s = std::sin(-3.0 * 0.01745), c = std::cos(-3.0 * 0.01745);
  // Vertex 11 of hypercube 1, (0.5, 0.5, 0.5, 0.5), turned then projected.
  const double x = c * 0.5 - s * 0.5, z = s * 0.5 + c * 0.5, d = 3.5;
  const double px = x * d / (z + 0.5 + d), py = 0.5 * d / (z + 0.5 + d);
  const int col = static_cast<int>(std::round((px + 4.0) * 80));
  const int row = 350 - static_cast<int>(std::round((py + 2.66) * (350 / 5.32)));
  EXPECT_EQ(ShownPixel(*run.adapter, col, row), 4);
}

TEST(Binocular, OffDrawsNothingAndTouchesNothing) {
  ProgramRun run = RunScript("1");
  Adapter& a = *run.adapter;
  const std::uint8_t* page = a.PagePixels(a.ActivePage());
  // A copy, because the pointer leads to the live page, which would change along with any drawing.
  const std::vector<std::uint8_t> before(page, page + 640 * 350);
  LineColour = 9;
  DrawBinocularPass(false, true, Scene);
  EXPECT_EQ(std::vector<std::uint8_t>(page, page + 640 * 350), before);
  EXPECT_EQ(LineColour, 9);
  // LineColour is shared between tests. The checks above are EXPECTs, so this line is reached even
  // when one fails.
  LineColour = MainColour;
}

TEST(Views, NoViewChangesTheScene) {
  ProgramRun run = RunScript("12-=");
  const VertexSet before = Scene;
  const VertexSet body = BodyScene;
  // Snapshots are taken after the script's keys and compared after each combination, so a failure
  // shows up in the round that caused it.
  const FramePoints frame = AxisFrame;
  for (bool flat : {true, false}) {
    for (std::uint8_t binocular : {0, 1}) {
      ViewFlags.binocular = binocular;
      DrawFrame(flat, EyeDistance);
      DrawFlatView(Scene);
      DrawPerspectiveView(Scene, EyeDistance);
      DrawBinocularPass(binocular != 0, flat, Scene);
      EXPECT_EQ(Scene, before);
      EXPECT_EQ(BodyScene, body);
      EXPECT_EQ(AxisFrame, frame);
      EXPECT_EQ(LineColour, MainColour);
    }
  }
}
