// How the terminal shows the graphics modes: as the terminal answers it can, or one way whatever
// it answers.
#pragma once

#include "choices/choice.h"

enum class TerminalGraphicsChoice { Automatic, Kitty, Sixel, Braille };

inline constexpr Choice<TerminalGraphicsChoice, 4> kTerminalGraphicsChoices{
    "terminal graphics",
    {{{TerminalGraphicsChoice::Automatic, "auto"},
      {TerminalGraphicsChoice::Kitty, "kitty"},
      {TerminalGraphicsChoice::Sixel, "sixel"},
      {TerminalGraphicsChoice::Braille, "braille"}}}};
