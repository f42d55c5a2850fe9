// What shows the emulated PC on this machine: a front end is the PC's host (it shows what the
// adapter holds and types keys into the type-ahead) and gives back what it took when the run
// is over. The window, the terminal and the headless script are front ends.
#pragma once

#include "pc/host.h"
#include "pc/run_ended.h"

class WayBack;

class FrontEnd : public Host {
 public:
  // The front end's keys that go back in the session (Backspace, Esc during the movie) are told
  // to `wayBack` from now on; a front end without them, or that goes back on its own, ignores it.
  virtual void LeadBackThrough(WayBack& /*wayBack*/) {}
  // The run is over (normally or by RunEnded): give back whatever the front end took.
  virtual void Shutdown() {}
};
