// The end of a run, thrown from wherever the program is: the key script has run out, the window
// was closed, the user pressed Ctrl-C, a run-time error stopped the program. RunOnMachine
// catches it.
#pragma once

#include <string>

struct RunEnded {
  int exitStatus = 0;
  // Whether "Thanks for using VELTOR" is still to be written, as when the window is closed.
  bool farewell = false;
  // A line for standard error, or empty.
  std::string message;
};

// The front end goes back in the session: the program is started again from its beginning on a
// fresh machine, and the front end types the keys it keeps. RunOnMachine catches it.
struct RunAgain {};
