// Where the PC's screen and keyboard are shown: --display, or the program's own choice.
#pragma once

#include "choices/choice.h"

enum class DisplayChoice { Automatic, Window, Terminal, Headless };

// Automatic has no name: it is what no --display gives.
inline constexpr Choice<DisplayChoice, 3> kDisplays{"display",
                                                    {{{DisplayChoice::Window, "window"},
                                                      {DisplayChoice::Terminal, "terminal"},
                                                      {DisplayChoice::Headless, "headless"}}}};
