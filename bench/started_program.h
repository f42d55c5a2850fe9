// Puts the program into the state a benchmark measures, through its own start-up operations, on
// an emulated PC with any front end: the headless one here, a window or terminal one as well.
#pragma once

#include <vector>

#include "frontends/front_end.h"
#include "frontends/headless_front_end.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"

// Installs the machine and runs the program's start-up after the intro screen: the display chosen
// from the adapter, the world window, the 3-degree step, the view flags, the reset Scene.
void StartProgram(Adapter& adapter, Keyboard& keyboard, FrontEnd& frontEnd);

// Turns the Scene by a few steps of each of the twelve rotations, so that every edge has length
// on the screen, as in the movie.
void TurnSceneLikeTheMovie();

// An emulated PC with the headless front end, its script empty and its text discarded, started,
// with room for the lines of the object in use.
struct HeadlessProgram {
  HeadlessProgram(AdapterKind kind, int videoMemoryKB);

  Adapter adapter;
  Keyboard keyboard;
  HeadlessFrontEnd frontEnd{std::vector<Key>{}, nullptr};
};
