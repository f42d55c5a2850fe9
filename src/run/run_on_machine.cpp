// The run of the program to its end.
#include "run/run_on_machine.h"

#include "control/driver.h"
#include "pc/machine.h"

RunOutcome RunOnMachine(Adapter& adapter, Keyboard& keyboard, FrontEnd& frontEnd,
                        ScreenAfterRun after) {
  RunOutcome outcome;
  InstallMachine(adapter, keyboard, frontEnd);
  for (bool again = true; again;) {
    again = false;
    try {
      RunProgram();
      outcome.quit = true;
    } catch (const RunEnded& ended) {
      outcome.ended = ended;
      if (after == ScreenAfterRun::TextMode) adapter.SetMode(-1);
    }
#ifndef __EMSCRIPTEN__
    // The page starts a fresh module for each start instead, and its load stays small.
    catch (const RunAgain&) {
      // The program keeps its state in global records: a fresh machine is the program started
      // again from its beginning, on the PC as it was switched on.
      adapter.Restart();
      keyboard = Keyboard{};
      again = true;
    }
#endif
  }
  frontEnd.Shutdown();
  return outcome;
}
