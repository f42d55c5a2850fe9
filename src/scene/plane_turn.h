// The turn of one coordinate pair that all twelve rotations share, with the order of evaluation
// that keeps their results exact: the new a goes to the scratch until the new b is computed from
// the old a and b.
#pragma once

#include "scene/rotation_step.h"
#include "scene/scene_model.h"

using PointCoordinate = Coordinates VertexSet::*;
using FrameCoordinate = OneBased<Real, 4> FramePoints::*;

template <PointCoordinate A, PointCoordinate B>
void TurnPoints(VertexSet& set, VertexSet& scratch) {
  const double s = RotationStep.sine;
  const double c = RotationStep.cosine;
  Coordinates& a = set.*A;
  Coordinates& b = set.*B;
  Coordinates& work = scratch.*A;
  const int count = set.Count();
  for (int v = 1; v <= count; ++v) {
    work[v] = c * a[v] - s * b[v];
    b[v] = s * a[v] + c * b[v];
    a[v] = work[v];
  }
}

template <FrameCoordinate A, FrameCoordinate B>
void TurnFrame(FramePoints& frame, FramePoints& scratch) {
  const double s = RotationStep.sine;
  const double c = RotationStep.cosine;
  for (int j = 1; j <= 4; ++j) {
    (scratch.*A)[j] = c * (frame.*A)[j] - s * (frame.*B)[j];
    (frame.*B)[j] = s * (frame.*A)[j] + c * (frame.*B)[j];
    (frame.*A)[j] = (scratch.*A)[j];
  }
}
