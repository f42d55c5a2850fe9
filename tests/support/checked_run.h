// Runs the whole program with the headless machinery, one key at a time, and checks after every
// key and every frame what must always hold: the rotation step is back to its value, the Scene is
// F x BodyScene right after a body rotation, no vertex leaves the sphere of radius sqrt(3), each
// frame lands on the page the page cycle names, and LineColour is MainColour between frames.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "frontends/front_end.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"

struct CheckedRunResult {
  std::string failure;  // the first broken rule, or empty
  long long keysTyped = 0;
  long long framesShown = 0;
};

// Types `count` keys into the program on the adapter and checks the rules throughout. `keys`
// stays owned by the caller; nothing is allocated while the program runs unless a rule breaks.
// The run ends when the keys run out, or once `frameLimit` frames have been shown.
CheckedRunResult RunChecked(Adapter& adapter, const Key* keys, std::size_t count,
                            long long frameLimit = std::numeric_limits<long long>::max());

// How far the Scene is from AxisFrame x BodyScene, coordinate by coordinate: the matrix product
// worked out in extended precision, so that only the program's own rounding is left.
double FrameTimesBodyDeviation();
