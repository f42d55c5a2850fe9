// The twelve rotations of the Scene by one RotationStep. A rotation is named after the plane it
// leaves fixed; of the two turned coordinates a (the earlier in X, Y, Z, W) and b, the new a is
// c·a − s·b and the new b s·a + c·b, both from the old values.
#pragma once

#include "scene/scene_model.h"

// Plane rotations: turn the Scene and the AxisFrame in a fixed coordinate plane.
void RotateAboutXW();  // turns Y and Z
void RotateAboutYW();  // turns X and Z
void RotateAboutZW();  // turns X and Y
void RotateAboutXY();  // turns Z and W
void RotateAboutXZ();  // turns Y and W
void RotateAboutYZ();  // turns X and W

// Body-frame rotations: turn the BodyScene in the same coordinate pair, then rebuild the Scene
// through the AxisFrame, so the Scene turns in the plane of two turned axis points.
void BodyRotateAboutXW();
void BodyRotateAboutYW();
void BodyRotateAboutZW();
void BodyRotateAboutXY();
void BodyRotateAboutXZ();
void BodyRotateAboutYZ();

// Scene := F x body, vertex by vertex, where F has the frame's points P1..P4 as its columns.
void ComposeScene(const VertexSet& body, const FramePoints& frame);
