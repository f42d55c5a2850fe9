// The view toggles, the slice and the eye distance: the key loop sets them, the frame and its views
// read them.
#pragma once

#include <cstdint>

#include "scene/real.h"

// Each flag is a byte holding 0 or 1.
struct ViewFlagsRecord {
  std::uint8_t binocular;
  std::uint8_t axes;
  std::uint8_t flatView;
};

inline ViewFlagsRecord ViewFlags;

// The slice, the object cut by the hyperplane w = `w` of the Scene's coordinates: drawn instead
// of the object's edges while `on` is 1, over the whole object in DimColour while `rest` is 1
// too and the mode has a dim colour.
struct SliceViewRecord {
  std::uint8_t on;
  std::uint8_t rest;
  Real w;
};

inline SliceViewRecord SliceView;

// 1: each line of the object (and of its slice) in the bright form of its colour where its
// midpoint lies nearer in w than the centre, in the dark form where it lies farther (on a mode
// that has both forms).
inline std::uint8_t DepthShading;
inline Real EyeDistance;
