// The run of the program to its end.
#include "run/run_on_machine.h"

#include "control/driver.h"
#include "pc/machine.h"

RunOutcome RunOnMachine(Adapter& adapter, Keyboard& keyboard, FrontEnd& frontEnd,
                        ScreenAfterRun after) {
  RunOutcome outcome;
  InstallMachine(adapter, keyboard, frontEnd);
  try {
    RunProgram();
    outcome.quit = true;
  } catch (const RunEnded& ended) {
    outcome.ended = ended;
    if (after == ScreenAfterRun::TextMode) adapter.SetMode(-1);
  }
  frontEnd.Shutdown();
  return outcome;
}
