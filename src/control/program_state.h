// The driver's state: the view toggles, the rotation step, the eye distance and the keys.
#pragma once

#include <cstdint>

#include "scene/real.h"

// Each flag is a byte holding 0 or 1.
struct ViewFlagsRecord {
  std::uint8_t binocular;
  std::uint8_t axes;
  std::uint8_t flatView;
};

// The signed step angle of every rotation key and its sine and cosine, always computed from
// degrees x 0.01745.
struct RotationStepRecord {
  Real degrees;
  Real sine;
  Real cosine;
};

extern ViewFlagsRecord ViewFlags;
extern RotationStepRecord RotationStep;
extern Real EyeDistance;
extern std::uint8_t LastKey;  // the code most recently read, as read
extern std::uint8_t Command;  // LastKey with "a" to "z" made capitals

// Degrees become radians by this factor, not by pi / 180.
inline constexpr double kDegreeFactor = 0.01745;

// sine := sin(degrees x 0.01745), then cosine := cos(degrees x 0.01745).
void RecomputeStepTrig();
// Turns 0 into 1 and any other value into 0.
void Toggle(std::uint8_t& flag);
