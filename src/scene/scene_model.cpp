// The nine hypercubes, their vertex numbering and their starting position.
#include "scene/scene_model.h"

HypercubeSet Scene;
HypercubeSet BodyScene;
FramePoints AxisFrame;
HypercubeSet SceneScratch;
HypercubeSet BodyScratch;
FramePoints FrameScratch;

namespace {

// Vertex v = 4 * (g - 1) + s: s goes around the square in X and Y as (0,0), (0,1), (1,1), (1,0);
// g goes around the square in Z and W as (0,0), (1,0), (1,1), (0,1). 1 means offset plus one.
constexpr int kXYSquare[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
constexpr int kZWSquare[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

Real Place(Real offset, int step) {
  if (step == 0) return offset;
  return offset + static_cast<double>(1);
}

}  // namespace

void BuildHypercube(int k, Real x0, Real y0, Real z0, Real w0) {
  Hypercube& cube = Scene[k];
  for (int v = 1; v <= 16; ++v) cube.X[v] = Place(x0, kXYSquare[(v - 1) % 4][0]);
  for (int v = 1; v <= 16; ++v) cube.Y[v] = Place(y0, kXYSquare[(v - 1) % 4][1]);
  for (int v = 1; v <= 16; ++v) cube.Z[v] = Place(z0, kZWSquare[(v - 1) / 4][0]);
  for (int v = 1; v <= 16; ++v) cube.W[v] = Place(w0, kZWSquare[(v - 1) / 4][1]);
  for (int j = 1; j <= 4; ++j) {
    AxisFrame.X[j] = j == 1 ? 1.0 : 0.0;
    AxisFrame.Y[j] = j == 2 ? 1.0 : 0.0;
    AxisFrame.Z[j] = j == 3 ? 1.0 : 0.0;
    AxisFrame.W[j] = j == 4 ? 1.0 : 0.0;
  }
  BodyScene[k] = Scene[k];
}

void ResetScene() {
  constexpr double kCentre = -0.5;
  constexpr double kAbove = 0.5;
  constexpr double kBelow = -1.5;
  BuildHypercube(1, kCentre, kCentre, kCentre, kCentre);
  BuildHypercube(2, kAbove, kCentre, kCentre, kCentre);
  BuildHypercube(3, kBelow, kCentre, kCentre, kCentre);
  BuildHypercube(4, kCentre, kAbove, kCentre, kCentre);
  BuildHypercube(5, kCentre, kBelow, kCentre, kCentre);
  BuildHypercube(6, kCentre, kCentre, kAbove, kCentre);
  BuildHypercube(7, kCentre, kCentre, kBelow, kCentre);
  BuildHypercube(8, kCentre, kCentre, kCentre, kAbove);
  BuildHypercube(9, kCentre, kCentre, kCentre, kBelow);
}
