// The turn of one coordinate pair that all twelve rotations share, with the order of evaluation
// that keeps their results exact: the new a goes to the scratch until the new b is computed from
// the old a and b.
#pragma once

#include "scene/rotation_step.h"
#include "scene/scene_model.h"

using CubeCoordinate = OneBased<Real, 16> Hypercube::*;
using FrameCoordinate = OneBased<Real, 4> FramePoints::*;

template <CubeCoordinate A, CubeCoordinate B>
void TurnHypercubes(HypercubeSet& set, HypercubeSet& scratch) {
  const double s = RotationStep.sine;
  const double c = RotationStep.cosine;
  for (int k = 1; k <= 9; ++k) {
    Hypercube& cube = set[k];
    Hypercube& work = scratch[k];
    for (int v = 1; v <= 16; ++v) {
      (work.*A)[v] = c * (cube.*A)[v] - s * (cube.*B)[v];
      (cube.*B)[v] = s * (cube.*A)[v] + c * (cube.*B)[v];
      (cube.*A)[v] = (work.*A)[v];
    }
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
