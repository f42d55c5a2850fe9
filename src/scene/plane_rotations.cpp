// The six plane rotations: the Scene and the AxisFrame turn together; the BodyScene stays.
#include "scene/plane_turn.h"
#include "scene/rotations.h"

namespace {

// Turns the Scene in place and the AxisFrame by the same step, so that ComposeScene, given the
// unchanged BodyScene, still yields this Scene up to rounding.
template <CubeCoordinate A, CubeCoordinate B, FrameCoordinate FA, FrameCoordinate FB>
void RotateScene() {
  TurnHypercubes<A, B>(Scene, SceneScratch);
  TurnFrame<FA, FB>(AxisFrame, FrameScratch);
}

}  // namespace

void RotateAboutXW() {
  RotateScene<&Hypercube::Y, &Hypercube::Z, &FramePoints::Y, &FramePoints::Z>();
}
void RotateAboutYW() {
  RotateScene<&Hypercube::X, &Hypercube::Z, &FramePoints::X, &FramePoints::Z>();
}
void RotateAboutZW() {
  RotateScene<&Hypercube::X, &Hypercube::Y, &FramePoints::X, &FramePoints::Y>();
}
// The order Z, W sets the direction: with sine 1 and cosine 0, (1, 0) goes to (0, 1); swapped, to
// (0, -1).
void RotateAboutXY() {
  RotateScene<&Hypercube::Z, &Hypercube::W, &FramePoints::Z, &FramePoints::W>();
}
void RotateAboutXZ() {
  RotateScene<&Hypercube::Y, &Hypercube::W, &FramePoints::Y, &FramePoints::W>();
}
void RotateAboutYZ() {
  RotateScene<&Hypercube::X, &Hypercube::W, &FramePoints::X, &FramePoints::W>();
}
