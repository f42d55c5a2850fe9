// The start-up of a benchmarked program, in the driver's order.
#include "started_program.h"

#include "control/driver.h"
#include "control/video_mode.h"
#include "control/world_window.h"
#include "pc/machine.h"
#include "render/views.h"
#include "scene/rotations.h"
#include "scene/scene_model.h"

// The machine goes in first because the set-up chooses the display from its adapter.
void StartProgram(Adapter& adapter, Keyboard& keyboard, FrontEnd& frontEnd) {
  InstallMachine(adapter, keyboard, frontEnd);
  SetUpDisplayAndState();
}

void TurnSceneLikeTheMovie() {
  using Rotation = void (*)();
  constexpr Rotation kRotations[] = {
      RotateAboutXW,     RotateAboutYW,     RotateAboutZW,     RotateAboutXY,
      RotateAboutXZ,     RotateAboutYZ,     BodyRotateAboutXW, BodyRotateAboutYW,
      BodyRotateAboutZW, BodyRotateAboutXY, BodyRotateAboutXZ, BodyRotateAboutYZ,
  };
  int steps = 3;
  for (Rotation rotate : kRotations) {
    for (int i = 0; i < steps; ++i) rotate();
    // The counts run 3, 6, 9, 5, 8, 4, 7 and then repeat, so the twelve rotations make 73 turns,
    // the same in every run.
    steps = steps % 7 + 3;
  }
}

HeadlessProgram::HeadlessProgram(AdapterKind kind, int videoMemoryKB)
    : adapter(kind, videoMemoryKB, MostLinesOfAFrame()) {
  // Start-up resets the Scene, so the turns must come after it or they would be lost.
  StartProgram(adapter, keyboard, frontEnd);
  TurnSceneLikeTheMovie();
}
