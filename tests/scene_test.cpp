// The nine hypercubes, their reset, and the twelve rotations.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "control/driver.h"
#include "render/world_lines.h"
#include "scene/builtin_objects.h"
#include "scene/rotation_step.h"
#include "scene/rotations.h"
#include "scene/scene_model.h"
#include "support/checked_run.h"
#include "support/scene_checks.h"

namespace {

using Rotation = void (*)();

// One vertex gathered into a value, so that a test can compare and measure it without indexing
// four arrays.
struct Point {
  double x, y, z, w;
};

// Hypercube k runs from 1 to 9 and vertex v from 1 to 16; CrossVertex turns the pair into the one
// index that the four coordinate arrays share.
Point Vertex(const VertexSet& set, int k, int v) {
  return {set.X[CrossVertex(k, v)], set.Y[CrossVertex(k, v)], set.Z[CrossVertex(k, v)],
          set.W[CrossVertex(k, v)]};
}

double Length(const Point& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z + p.w * p.w); }

// A plane rotation and its body twin, with the two coordinates they turn. The order of a and b
// carries the sign: a becomes c a - s b and b becomes s a + c b, so swapping them would expect the
// opposite turn.
struct PlaneCase {
  const char* label;
  Rotation plane;
  Rotation body;
  Coordinates VertexSet::*a;
  Coordinates VertexSet::*b;
};

// Each label names the two axes that stay fixed, and the members beside it are the other two: "XW"
// turns Y and Z.
const std::array<PlaneCase, 6> kPlanes = {{
    {"XW", RotateAboutXW, BodyRotateAboutXW, &VertexSet::Y, &VertexSet::Z},
    {"YW", RotateAboutYW, BodyRotateAboutYW, &VertexSet::X, &VertexSet::Z},
    {"ZW", RotateAboutZW, BodyRotateAboutZW, &VertexSet::X, &VertexSet::Y},
    {"XY", RotateAboutXY, BodyRotateAboutXY, &VertexSet::Z, &VertexSet::W},
    {"XZ", RotateAboutXZ, BodyRotateAboutXZ, &VertexSet::Y, &VertexSet::W},
    {"YZ", RotateAboutYZ, BodyRotateAboutYZ, &VertexSet::X, &VertexSet::W},
}};

class SceneTest : public ::testing::Test {
 protected:
  // The step and the scene are globals that the rotations change, so every test starts by setting
  // them anew. The sine and cosine are recomputed after the degrees are set, since the rotations
  // use those.
  void SetUp() override {
    RotationStep.degrees = 3.0;
    RecomputeStepTrig();
    ResetScene();
  }
};

}  // namespace

TEST_F(SceneTest, ResetBuildsTheCrossOfNineHypercubes) {
  struct Case {
    int k, v;
    Point p;
  };
  // The cases show how the cubes are offset: vertex 1 has X -0.5 in hypercube 1, 0.5 in hypercube
  // 2 and -1.5 in hypercube 3, and in hypercube 8 it is W that moves, from -0.5 to 0.5. Halves are
  // exact in binary, so the checks need no tolerance.
  const Case cases[] = {
      {1, 1, {-0.5, -0.5, -0.5, -0.5}}, {1, 11, {0.5, 0.5, 0.5, 0.5}},
      {3, 1, {-1.5, -0.5, -0.5, -0.5}}, {9, 16, {0.5, -0.5, -0.5, -0.5}},
      {2, 1, {0.5, -0.5, -0.5, -0.5}},  {1, 4, {0.5, -0.5, -0.5, -0.5}},
      {1, 9, {-0.5, -0.5, 0.5, 0.5}},   {1, 13, {-0.5, -0.5, -0.5, 0.5}},
      {8, 1, {-0.5, -0.5, -0.5, 0.5}},  {7, 7, {0.5, 0.5, -0.5, -0.5}},
  };
  for (const Case& c : cases) {
    const Point p = Vertex(Scene, c.k, c.v);
    EXPECT_EQ(p.x, c.p.x) << c.k << "/" << c.v;
    EXPECT_EQ(p.y, c.p.y) << c.k << "/" << c.v;
    EXPECT_EQ(p.z, c.p.z) << c.k << "/" << c.v;
    EXPECT_EQ(p.w, c.p.w) << c.k << "/" << c.v;
  }
  EXPECT_EQ(BodyScene, Scene);
}

TEST_F(SceneTest, TwoVerticesDifferInOneCoordinateExactlyWhenAnEdgeJoinsThem) {
  const VertexSet& cube = Scene;
  // Indices 1 to 16 are the central hypercube's own vertices. All 120 pairs are tried, so a
  // missing edge fails as surely as a wrong one.
  for (int a = 1; a <= 16; ++a) {
    for (int b = a + 1; b <= 16; ++b) {
      const int differing = (cube.X[a] != cube.X[b]) + (cube.Y[a] != cube.Y[b]) +
                            (cube.Z[a] != cube.Z[b]) + (cube.W[a] != cube.W[b]);
      bool edge = false;
      // An edge may be listed from either end, so both directions count.
      for (const Edge& e : HypercubeEdges) {
        edge = edge || (e.from == a && e.to == b) || (e.from == b && e.to == a);
      }
      EXPECT_EQ(differing == 1, edge) << a << "-" << b;
    }
  }
}

TEST_F(SceneTest, ResetAfterRotationsRestoresTheStartExactly) {
  const VertexSet start = Scene;
  const FramePoints frame = AxisFrame;
  for (const PlaneCase& p : kPlanes) {
    p.plane();
    p.body();
  }
  ResetScene();
  // Exact equality holds only if the reset writes the coordinates afresh; turning them back would
  // leave rounding behind.
  EXPECT_EQ(Scene, start);
  EXPECT_EQ(BodyScene, start);
  EXPECT_EQ(AxisFrame, frame);
}

TEST_F(SceneTest, APlaneRotationTurnsItsPairAndLeavesTheOtherTwoBitForBit) {
  const double s = RotationStep.sine, c = RotationStep.cosine;
  for (const PlaneCase& p : kPlanes) {
    ResetScene();
    // Two turns first, so that the third one, the one checked, starts from coordinates that are no
    // longer plain halves.
    p.plane();
    p.plane();
    const VertexSet before = Scene;
    const VertexSet body = BodyScene;
    p.plane();
    for (int k = 1; k <= 9; ++k) {
      for (int v = 1; v <= 16; ++v) {
        const double a = (before.*p.a)[CrossVertex(k, v)], b = (before.*p.b)[CrossVertex(k, v)];
        // The expected value is formed in double and then converted to Real. A rotation that is
        // algebraically equal but rounds differently would fail here.
        EXPECT_EQ((Scene.*p.a)[CrossVertex(k, v)], Real(c * a - s * b)) << p.label;
        EXPECT_EQ((Scene.*p.b)[CrossVertex(k, v)], Real(s * a + c * b)) << p.label;
        for (auto other : {&VertexSet::X, &VertexSet::Y, &VertexSet::Z, &VertexSet::W}) {
          if (other != p.a && other != p.b) {
            EXPECT_EQ((Scene.*other)[CrossVertex(k, v)], (before.*other)[CrossVertex(k, v)])
                << p.label;
          }
        }
      }
    }
    // A plane rotation turns Scene and AxisFrame but not the body coordinates.
    EXPECT_EQ(BodyScene, body) << p.label;
  }
}

TEST_F(SceneTest, RotateAboutXWMovesTheAxisFrameAndAVertexAsWorkedOut) {
  const double s = RotationStep.sine, c = RotationStep.cosine;
  RotateAboutXW();
  const FramePoints& f = AxisFrame;
  EXPECT_EQ(f.X[1], 1.0);
  EXPECT_EQ(f.Y[1], 0.0);
  EXPECT_EQ(f.Z[1], 0.0);
  EXPECT_EQ(f.W[4], 1.0);
  // Index i is axis point Pi, a unit point on X, Y, Z or W for i from 1 to 4. P2 goes from (0, 1,
  // 0, 0) to (0, c, s, 0), and P3 to (0, -s, c, 0).
  EXPECT_EQ(f.Y[2], Real(c));
  EXPECT_EQ(f.Z[2], Real(s));
  EXPECT_EQ(f.Y[3], Real(-s));
  EXPECT_EQ(f.Z[3], Real(c));
  const Point v = Vertex(Scene, 1, 1);
  EXPECT_EQ(v.x, -0.5);
  // Y and Z both start at -0.5. With sine 0.0523 and cosine 0.9986 they become about -0.4732 and
  // -0.5255.
  EXPECT_NEAR(v.y, 0.5 * (s - c), 1e-12);
  EXPECT_NEAR(v.z, -0.5 * (s + c), 1e-12);
  EXPECT_EQ(v.w, -0.5);
}

TEST_F(SceneTest, RotationsKeepEveryDistanceAndANegativeKeyUndoesItsTwin) {
  std::array<double, 9 * 16> lengths{};
  for (int k = 1; k <= 9; ++k) {
    for (int v = 1; v <= 16; ++v) lengths[(k - 1) * 16 + v - 1] = Length(Vertex(Scene, k, v));
  }
  // 40 rounds of 12 rotations make 480 turns, enough for a sine and cosine that do not belong
  // together to show as a drift in length.
  for (int round = 0; round < 40; ++round) {
    for (const PlaneCase& p : kPlanes) {
      p.plane();
      p.body();
    }
  }
  for (int k = 1; k <= 9; ++k) {
    for (int v = 1; v <= 16; ++v) {
      EXPECT_NEAR(Length(Vertex(Scene, k, v)), lengths[(k - 1) * 16 + v - 1], 1e-9);
    }
  }
  for (const PlaneCase& p : kPlanes) {
    for (Rotation rotate : {p.plane, p.body}) {
      const VertexSet before = Scene;
      const RotationStepRecord step = RotationStep;
      rotate();
      RotateNegatively(rotate);
      ExpectNear(Scene, before, 1e-11);
      // The step must come back unchanged from the negative turn, or every later rotation would go
      // the wrong way.
      EXPECT_EQ(RotationStep.sine, step.sine);
      EXPECT_EQ(RotationStep.cosine, step.cosine);
    }
  }
}

TEST_F(SceneTest, A120StepTurnFallsShortOfAFullTurn) {
  const VertexSet start = Scene;
  for (int i = 0; i < 120; ++i) RotateAboutXY();
  // 120 x 3 x 0.01745 = 6.282 radians: the Z and W of every vertex lag a little behind.
  const double shortfall = 2 * M_PI - 120 * 3 * 0.01745;
  // The shortfall is about 0.001185 radians, so the whole run amounts to a small turn backwards: Z
  // ends near -0.5006, well past the 1e-4 asked for below.
  EXPECT_NEAR(Scene.Z[CrossVertex(1, 1)], -0.5 * std::cos(shortfall) - 0.5 * std::sin(shortfall),
              1e-9);
  EXPECT_GT(std::abs(Scene.Z[CrossVertex(1, 1)] - start.Z[CrossVertex(1, 1)]), 1e-4);
}

TEST_F(SceneTest, ABodyRotationAfterAResetEqualsItsPlaneTwin) {
  for (const PlaneCase& p : kPlanes) {
    ResetScene();
    p.plane();
    const VertexSet byPlane = Scene;
    ResetScene();
    const FramePoints frame = AxisFrame;
    p.body();
    // After a reset the axis points are the unit points, so multiplying the body coordinates by
    // the frame adds no rounding and the two results agree exactly. The reset before each half is
    // what makes this hold.
    EXPECT_EQ(Scene, byPlane) << p.label;
    EXPECT_EQ(AxisFrame, frame) << p.label;
  }
}

TEST_F(SceneTest, ABodyRotationTurnsInThePlaneOfTheTurnedAxisPoints) {
  RotateAboutYW();  // key 2
  const VertexSet afterTwo = Scene;
  BodyRotateAboutXW();  // key 7
  const VertexSet bodyTurned = Scene;
  // Only Scene is put back, which is enough because a plane rotation works on Scene directly; the
  // reset further down brings the body coordinates back in step.
  Scene = afterTwo;
  RotateAboutXW();  // key 1
  double largest = 0;
  for (int k = 1; k <= 9; ++k) {
    for (int v = 1; v <= 16; ++v) {
      largest =
          std::max(largest, std::abs(Scene.X[CrossVertex(k, v)] - bodyTurned.X[CrossVertex(k, v)]));
      largest =
          std::max(largest, std::abs(Scene.Z[CrossVertex(k, v)] - bodyTurned.Z[CrossVertex(k, v)]));
    }
  }
  // Key 1 leaves X alone, while the body turn moves it, because P3 has gained an X of -s from key
  // 2. For body Y and Z of -0.5, Z changes by -0.0255, and so X by about 0.0013.
  EXPECT_GT(largest, 1e-3);

  // The body turn leaves fixed the plane of the turned P1 and P4: vertices in it stay put.
  ResetScene();
  RotateAboutYW();
  const FramePoints f = AxisFrame;
  const VertexSet before = Scene;
  BodyRotateAboutXW();
  EXPECT_EQ(AxisFrame, f);
  // Hypercube 2's vertex 4 is (1.5, -0.5, -0.5, -0.5) in body coordinates: only its Y and Z turn,
  // so it moves by the change of -0.5 P2 - 0.5 P3.
  const double s = RotationStep.sine, c = RotationStep.cosine;
  const double y = -0.5, z = -0.5, ny = c * y - s * z, nz = s * y + c * z;
  // The X and W parts of the body coordinates do not change, so they cancel out of the difference
  // and only P2 and P3 remain.
  EXPECT_NEAR(Scene.X[CrossVertex(2, 4)],
              before.X[CrossVertex(2, 4)] + (ny - y) * f.X[2] + (nz - z) * f.X[3], 1e-12);
  EXPECT_NEAR(Scene.Z[CrossVertex(2, 4)],
              before.Z[CrossVertex(2, 4)] + (ny - y) * f.Z[2] + (nz - z) * f.Z[3], 1e-12);
}

TEST_F(SceneTest, BodyAndPlaneRotationsCommuteAndCompose) {
  for (const PlaneCase& p : kPlanes) {
    for (const PlaneCase& q : kPlanes) {
      ResetScene();
      // A first turn moves the frame off the unit points, so that the plane and body rotations no
      // longer start out alike. The two then commute because one acts on the frame from outside
      // and the other on the body coordinates inside it.
      RotateAboutXZ();
      p.plane();
      q.body();
      const VertexSet one = Scene;
      ResetScene();
      RotateAboutXZ();
      q.body();
      p.plane();
      ExpectNear(Scene, one, 1e-10);
    }
    // A plane rotation then a body rotation in the same plane: two plane rotations.
    ResetScene();
    p.plane();
    p.body();
    const VertexSet mixed = Scene;
    ResetScene();
    p.plane();
    p.plane();
    ExpectNear(Scene, mixed, 1e-10);
  }
}

TEST_F(SceneTest, EveryBodyRotationRebuildsTheSceneAsFrameTimesBody) {
  for (int round = 0; round < 30; ++round) {
    for (const PlaneCase& p : kPlanes) {
      p.plane();
      p.body();
      // The deviation is checked after each body rotation, never after the plane rotation alone,
      // since the rebuild is what keeps it small.
      EXPECT_LE(FrameTimesBodyDeviation(), 2e-12);
    }
  }
  // The plane rotations build up rounding between the two; a body rotation removes it.
  for (int i = 0; i < 500; ++i) RotateAboutXW(), RotateAboutYZ();
  BodyRotateAboutZW();
  EXPECT_LE(FrameTimesBodyDeviation(), 2e-12);
}
