// The choice of the front end that stands in for the PC's monitor and keyboard, and the factories
// of the window and the terminal. Which of them are built is the build's choice: a front end that
// is not built reports so.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "choices/binocular_layout.h"
#include "choices/display.h"
#include "choices/look.h"
#include "choices/terminal_graphics.h"
#include "frontends/front_end.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"
#include "present/stereo_pair.h"

struct FrontEndSettings {
  std::optional<double> refreshHz;  // the display's pace; 0 never waits; absent: the mode's own
  TerminalGraphicsChoice terminalGraphics = TerminalGraphicsChoice::Automatic;
  Look look = Look::Pc;  // the smooth look where the front end has it
  BinocularLayout binocular = BinocularLayout::Colours;  // how the binocular pair is shown
  // F4 in the window and the terminal, while the program waits for a key: makes the next object
  // the program's, at its starting position, before the key (no command) brings a frame of it.
  // Empty: F4 is the PC's key alone.
  std::function<void()> nextObject;
};

// True when a window can be opened on this machine's graphical display.
bool WindowDisplayAvailable();
// A window front end, or nullptr with the reason in `error`.
std::unique_ptr<FrontEnd> MakeWindowFrontEnd(const Adapter& adapter,
                                             const FrontEndSettings& settings, std::string& error);

// True when standard input and output are both terminals.
bool TerminalAvailable();
// A terminal front end, or nullptr with the reason in `error`.
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(const Adapter& adapter,
                                               const FrontEndSettings& settings,
                                               std::string& error);

// The front end chosen: without a choice, headless with a key script, else the window where a
// display can be opened, else the terminal. nullptr with the reason in `error`. The headless
// front end types `script` and writes the text screen to `text`.
std::unique_ptr<FrontEnd> ChooseFrontEnd(DisplayChoice choice,
                                         const std::optional<std::vector<Key>>& script,
                                         const Adapter& adapter, const FrontEndSettings& settings,
                                         std::FILE* text, std::string& error);
