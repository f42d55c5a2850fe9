// The six plane rotations: the Scene and the AxisFrame turn together; the BodyScene stays.
#include "scene/plane_turn.h"
#include "scene/rotations.h"

namespace {

// Turns the Scene and the AxisFrame by the same RotationStep, so that the frame keeps matching the
// drawn points. Member pointers fix the coordinate pair at compile time, and each rotation passes
// the two axes its name leaves out.
template <PointCoordinate A, PointCoordinate B, FrameCoordinate FA, FrameCoordinate FB>
void RotateScene() {
  TurnPoints<A, B>(Scene, SceneScratch);
  TurnFrame<FA, FB>(AxisFrame, FrameScratch);
}

}  // namespace

void RotateAboutXW() {
  RotateScene<&VertexSet::Y, &VertexSet::Z, &FramePoints::Y, &FramePoints::Z>();
}
// The earlier axis goes first: exchanging the two would reverse the direction of the turn.
void RotateAboutYW() {
  RotateScene<&VertexSet::X, &VertexSet::Z, &FramePoints::X, &FramePoints::Z>();
}
void RotateAboutZW() {
  RotateScene<&VertexSet::X, &VertexSet::Y, &FramePoints::X, &FramePoints::Y>();
}
void RotateAboutXY() {
  RotateScene<&VertexSet::Z, &VertexSet::W, &FramePoints::Z, &FramePoints::W>();
}
void RotateAboutXZ() {
  RotateScene<&VertexSet::Y, &VertexSet::W, &FramePoints::Y, &FramePoints::W>();
}
void RotateAboutYZ() {
  RotateScene<&VertexSet::X, &VertexSet::W, &FramePoints::X, &FramePoints::W>();
}
