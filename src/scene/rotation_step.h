// The rotation step that every rotation turns by: the signed step angle and its sine and cosine.
// The key loop sets it; the rotations only read the sine and the cosine.
#pragma once

#include "scene/real.h"

struct RotationStepRecord {
  Real degrees;
  Real sine;
  Real cosine;
};

inline RotationStepRecord RotationStep;

// Degrees become radians by this factor, not by pi / 180.
inline constexpr double kDegreeFactor = 0.01745;
