// The view toggles and the eye distance: the key loop sets them, the frame and its views read them.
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
inline Real EyeDistance;
