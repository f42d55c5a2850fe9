// The movie.
#include "control/movie.h"

#include "control/driver.h"
#include "render/view_state.h"
#include "render/views.h"
#include "scene/rotations.h"

// Plays the rotations one after another on the current scene, without a reset between them, so
// each run starts where the last one ended.
const std::array<Rotation, 11> MovieRuns = {
    RotateAboutXW,     RotateAboutYW,     RotateAboutZW,     RotateAboutXZ,
    RotateAboutYZ,     BodyRotateAboutXW, BodyRotateAboutYW, BodyRotateAboutZW,
    BodyRotateAboutXZ, BodyRotateAboutYZ, BodyRotateAboutXY,
};

void PlayMovie() {
  for (Rotation rotate : MovieRuns) {
    // The counter runs from 1 while below 180: 179 steps.
    for (int step = 1; step < 180; ++step) {
      // With the start-up step of 3 degrees, a run turns through 537 degrees.
      rotate();
      DrawFrame(ViewFlags.flatView != 0, EyeDistance);
    }
  }
}
