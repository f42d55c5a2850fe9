// How a graphics picture is shown: as the PC's pixels, or as its lines drawn smooth at the
// screen's resolution.
#pragma once

#include "choices/choice.h"

enum class Look { Pc, Smooth };

inline constexpr Choice<Look, 2> kLooks{"look", {{{Look::Pc, "pc"}, {Look::Smooth, "smooth"}}}};
