// The key loop's own state, the keys read, and its operations on the rotation step and the
// toggles. The state it shares with the scene and the views lives with them.
#pragma once

#include <cstdint>

#include "render/view_state.h"
#include "scene/rotation_step.h"

extern std::uint8_t LastKey;  // the code most recently read, as read
extern std::uint8_t Command;  // LastKey with "a" to "z" made capitals

// sine := sin(degrees x 0.01745), then cosine := cos(degrees x 0.01745).
void RecomputeStepTrig();
// Turns 0 into 1 and any other value into 0.
void Toggle(std::uint8_t& flag);
