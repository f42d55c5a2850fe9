// What shows the emulated PC on this machine: a front end is the PC's host (it shows what the
// adapter holds and types keys into the type-ahead) and gives back what it took when the run
// is over. The window, the terminal and the headless script are front ends.
#pragma once

#include "pc/host.h"
#include "pc/run_ended.h"

class FrontEnd : public Host {
 public:
  // The run is over (normally or by RunEnded): give back whatever the front end took.
  virtual void Shutdown() {}
};
