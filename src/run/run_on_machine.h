// One run of the program on the emulated PC, from its start to its end: the same for the native
// binary, the web page and the page's movie recorder.
#pragma once

#include "frontends/front_end.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"
#include "pc/run_ended.h"

struct RunOutcome {
  bool quit = false;  // the program ended by its quit key; `ended` is then as default
  RunEnded ended;     // how the run ended otherwise: the key script ran out, a signal, an error
};

// What the PC shows after a run that did not end by the quit key.
enum class ScreenAfterRun {
  // The start-up text mode, as the program's own exit leaves it: whatever is written of the run
  // then sees the same PC however the run ended.
  TextMode,
  // The screen as the run left it, for a front end that goes on showing it.
  AsLeft,
};

// Installs the machine, runs the program until it ends, then shuts the front end down. Where the
// front end goes back (RunAgain), the program starts again on the adapter and keyboard as they
// were switched on.
RunOutcome RunOnMachine(Adapter& adapter, Keyboard& keyboard, FrontEnd& frontEnd,
                        ScreenAfterRun after);
