// The world model: nine unit hypercubes as drawn (Scene) and in their own coordinates
// (BodyScene), the images of the four unit axis points (AxisFrame), and their reset.
#pragma once

#include "scene/one_based.h"
#include "scene/real.h"

// Sixteen vertices, numbered 1 to 16 as BuildHypercube places them.
struct Hypercube {
  OneBased<Real, 16> X, Y, Z, W;
  friend bool operator==(const Hypercube&, const Hypercube&) = default;
};

// Nine hypercubes, 1 the central one and 2 to 9 its face neighbours along +X, -X, +Y, -Y, +Z,
// -Z, +W, -W. The type of the Scene, the BodyScene and the copies that views draw.
using HypercubeSet = OneBased<Hypercube, 9>;

// Four points Pj = (X[j], Y[j], Z[j], W[j]).
struct FramePoints {
  OneBased<Real, 4> X, Y, Z, W;
  friend bool operator==(const FramePoints&, const FramePoints&) = default;
};

extern HypercubeSet Scene;
extern HypercubeSet BodyScene;
extern FramePoints AxisFrame;
// Working space of the rotations: the new first turned coordinate of each point is kept here
// until the second one has been computed from the old values.
extern HypercubeSet SceneScratch;
extern HypercubeSet BodyScratch;
extern FramePoints FrameScratch;

// Places hypercube k (1 to 9) with lowest corner (x0, y0, z0, w0) and edge 1 in the Scene and
// the BodyScene, and puts the AxisFrame at the four unit points.
void BuildHypercube(int k, Real x0, Real y0, Real z0, Real w0);
// The starting position of the cross of nine hypercubes.
void ResetScene();
