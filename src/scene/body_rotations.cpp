// The six body-frame rotations and ComposeScene, which carries the BodyScene into the Scene
// through the AxisFrame.
#include "scene/plane_turn.h"
#include "scene/rotations.h"

namespace {

template <CubeCoordinate A, CubeCoordinate B>
void RotateBody() {
  TurnHypercubes<A, B>(BodyScene, BodyScratch);
  ComposeScene(BodyScene, AxisFrame);
}

}  // namespace

void ComposeScene(const HypercubeSet& body, const FramePoints& frame) {
  for (int k = 1; k <= 9; ++k) {
    const Hypercube& b = body[k];
    Hypercube& out = Scene[k];
    for (int v = 1; v <= 16; ++v) {
      const double b1 = b.X[v], b2 = b.Y[v], b3 = b.Z[v], b4 = b.W[v];
      // The body coordinate is the left operand; the sums run from left to right.
      out.X[v] = ((b1 * frame.X[1] + b2 * frame.X[2]) + b3 * frame.X[3]) + b4 * frame.X[4];
      out.Y[v] = ((b1 * frame.Y[1] + b2 * frame.Y[2]) + b3 * frame.Y[3]) + b4 * frame.Y[4];
      out.Z[v] = ((b1 * frame.Z[1] + b2 * frame.Z[2]) + b3 * frame.Z[3]) + b4 * frame.Z[4];
      out.W[v] = ((b1 * frame.W[1] + b2 * frame.W[2]) + b3 * frame.W[3]) + b4 * frame.W[4];
    }
  }
}

void BodyRotateAboutXW() { RotateBody<&Hypercube::Y, &Hypercube::Z>(); }
void BodyRotateAboutYW() { RotateBody<&Hypercube::X, &Hypercube::Z>(); }
void BodyRotateAboutZW() { RotateBody<&Hypercube::X, &Hypercube::Y>(); }
void BodyRotateAboutXY() { RotateBody<&Hypercube::Z, &Hypercube::W>(); }
void BodyRotateAboutXZ() { RotateBody<&Hypercube::Y, &Hypercube::W>(); }
void BodyRotateAboutYZ() { RotateBody<&Hypercube::X, &Hypercube::W>(); }
