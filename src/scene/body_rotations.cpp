// The six body-frame rotations and ComposeScene, which carries the BodyScene into the Scene
// through the AxisFrame.
#include "scene/plane_turn.h"
#include "scene/rotations.h"

namespace {

template <PointCoordinate A, PointCoordinate B>
void RotateBody() {
  TurnPoints<A, B>(BodyScene, BodyScratch);
  ComposeScene(BodyScene, AxisFrame);
}

}  // namespace

void ComposeScene(const VertexSet& body, const FramePoints& frame) {
  const int count = body.Count();
  for (int v = 1; v <= count; ++v) {
    const double b1 = body.X[v], b2 = body.Y[v], b3 = body.Z[v], b4 = body.W[v];
    // The body coordinate is the left operand; the sums run from left to right.
    Scene.X[v] = ((b1 * frame.X[1] + b2 * frame.X[2]) + b3 * frame.X[3]) + b4 * frame.X[4];
    Scene.Y[v] = ((b1 * frame.Y[1] + b2 * frame.Y[2]) + b3 * frame.Y[3]) + b4 * frame.Y[4];
    Scene.Z[v] = ((b1 * frame.Z[1] + b2 * frame.Z[2]) + b3 * frame.Z[3]) + b4 * frame.Z[4];
    Scene.W[v] = ((b1 * frame.W[1] + b2 * frame.W[2]) + b3 * frame.W[3]) + b4 * frame.W[4];
  }
}

void BodyRotateAboutXW() { RotateBody<&VertexSet::Y, &VertexSet::Z>(); }
void BodyRotateAboutYW() { RotateBody<&VertexSet::X, &VertexSet::Z>(); }
void BodyRotateAboutZW() { RotateBody<&VertexSet::X, &VertexSet::Y>(); }
void BodyRotateAboutXY() { RotateBody<&VertexSet::Z, &VertexSet::W>(); }
void BodyRotateAboutXZ() { RotateBody<&VertexSet::Y, &VertexSet::W>(); }
void BodyRotateAboutYZ() { RotateBody<&VertexSet::X, &VertexSet::W>(); }
