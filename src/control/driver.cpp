// The driver: start-up in its fixed order, the key loop, the command table, the exit.
#include "control/driver.h"

#include <algorithm>
#include <cmath>

#include "control/intro_screen.h"
#include "control/movie.h"
#include "control/video_mode.h"
#include "control/world_window.h"
#include "pc/pc_operations.h"
#include "render/view_state.h"
#include "render/views.h"
#include "scene/rotation_step.h"
#include "scene/rotations.h"
#include "scene/scene_model.h"

// Runs the program from the intro key to the quit key. RunProgram reads a key into LastKey, folds
// it into Command and hands that to ActOnCommand, which changes shared scene and view state; the
// next DrawFrame then shows the result. Options given through the StartWith functions wait in this
// file until SetUpDisplayAndState copies them into that state.
std::uint8_t LastKey;
std::uint8_t Command;

// Must follow every change of RotationStep.degrees, or the sine and cosine still describe the old
// angle. At 3 degrees the radians are 3 x 0.01745 = 0.05235.
void RecomputeStepTrig() {
  RotationStep.sine = std::sin(RotationStep.degrees * kDegreeFactor);
  RotationStep.cosine = std::cos(RotationStep.degrees * kDegreeFactor);
}

void Toggle(std::uint8_t& flag) { flag = flag == 0 ? 1 : 0; }

namespace {

constexpr std::uint8_t kQuit = 'Q';

struct StartingSliceRecord {
  bool on = false;
  double w = 0;
};

StartingSliceRecord StartingSlice;
bool StartingDepthShading = false;

// An off-grid w keeps its offset until the clamp takes it away: with radius 1, 0.95 goes up to
// 1.05, is held at 1, and the next step down gives 0.9, not 0.95. The radius must be above zero,
// as w is divided by the step.
void MoveSlice(int steps) {
  const double radius = ShownRadius();
  const double step = radius / 10;
  double w = SliceView.w + steps * step;
  // On the steps' grid it stays exactly on it, so that steps there and back come back.
  const double onGrid = std::round(w / step) * step;
  if (std::abs(w - onGrid) < 1e-9) w = onGrid;
  SliceView.w = std::clamp(w, -radius, radius);
}

}  // namespace

// Stored as given, without a clamp; a call after SetUpDisplayAndState changes nothing in that run.
void StartWithSlice(bool on, double w) { StartingSlice = {on, w}; }
void StartWithDepthShading(bool on) { StartingDepthShading = on; }

void MoveSliceUp() { MoveSlice(1); }
void MoveSliceDown() { MoveSlice(-1); }

// Rotations take no argument, so the angle reaches them through the shared RotationStep: 3 becomes
// -3 for one call, then 3 again.
void RotateNegatively(void (*rotate)()) {
  RotationStep.degrees = -RotationStep.degrees;
  RecomputeStepTrig();
  rotate();
  RotationStep.degrees = -RotationStep.degrees;
  RecomputeStepTrig();
}

void ActOnCommand(std::uint8_t command) {
  switch (command) {
    case 'B': Toggle(ViewFlags.binocular); break;
    case 'P': Toggle(ViewFlags.flatView); break;
    case 'U': ZoomOut(); break;
    case 'Z': ZoomIn(); break;
    case 'R': ResetScene(); break;
    case 'M': PlayMovie(); break;
    case 'O': Toggle(ViewFlags.axes); break;
    case 'C': Toggle(SliceView.on); break;
    case 'V': Toggle(SliceView.rest); break;
    case 'W': Toggle(DepthShading); break;
    case ',': MoveSliceDown(); break;
    case '.': MoveSliceUp(); break;
    case '1': RotateAboutXW(); break;
    case '2': RotateAboutYW(); break;
    case '3': RotateAboutZW(); break;
    case '4': RotateAboutXY(); break;
    case '5': RotateAboutXZ(); break;
    case '6': RotateAboutYZ(); break;
    case '7': BodyRotateAboutXW(); break;
    case '8': BodyRotateAboutYW(); break;
    case '9': BodyRotateAboutZW(); break;
    case '0': BodyRotateAboutXY(); break;
    case '-': BodyRotateAboutXZ(); break;
    case '=': BodyRotateAboutYZ(); break;
    case 'A': RotateNegatively(RotateAboutXW); break;
    case 'S': RotateNegatively(RotateAboutYW); break;
    case 'D': RotateNegatively(RotateAboutZW); break;
    case 'F': RotateNegatively(RotateAboutXY); break;
    case 'G': RotateNegatively(RotateAboutXZ); break;
    case 'H': RotateNegatively(RotateAboutYZ); break;
    case 'J': RotateNegatively(BodyRotateAboutXW); break;
    case 'K': RotateNegatively(BodyRotateAboutYW); break;
    case 'L': RotateNegatively(BodyRotateAboutZW); break;
    case ';': RotateNegatively(BodyRotateAboutXY); break;
    case '\'': RotateNegatively(BodyRotateAboutXZ); break;
    // The intro screen labels this command "]", but the key is "[".
    case '[': RotateNegatively(BodyRotateAboutYZ); break;
    // The quit key lands here too; RunProgram tests for it afterwards.
    default: break;
  }
}

void SetUpDisplayAndState() {
  SelectDisplay();
  InitWorldWindow();
  RotationStep.degrees = 3.0;
  RecomputeStepTrig();
  // Needs SelectDisplay first, which picks MainColour for the adapter.
  LineColour = MainColour;
  EyeDistance = 3.5;
  ViewFlags.binocular = 0;
  ViewFlags.flatView = 1;
  ViewFlags.axes = 1;
  SliceView.on = StartingSlice.on ? 1 : 0;
  SliceView.rest = 1;
  SliceView.w = StartingSlice.w;
  DepthShading = StartingDepthShading ? 1 : 0;
  ResetScene();
  MakeViewRoom();
}

void UseObject(const Object& object) {
  MakeSceneObject(object);
  MakeViewRoom();
}

void RunProgram() {
  ClearTextScreen();
  ShowIntro();
  // The key that leaves the intro is also the first command: "q" here quits before any frame is
  // drawn.
  LastKey = ReadKey();
  SetUpDisplayAndState();
  // Keeps a "Q" left by an earlier run from ending this one when its first key has no character
  // code.
  Command = 0;

  while (true) {
    if (LastKey == 0) {
      // A key without a character code: its second code is read and never acted on.
      LastKey = ReadKey();
    } else {
      Command = LastKey;
      // "q" (113) becomes "Q" (81); digits and punctuation pass unchanged.
      if (Command >= 'a' && Command <= 'z') Command = static_cast<std::uint8_t>(Command - 32);
      ActOnCommand(Command);
    }
    if (Command != kQuit) {
      DrawFrame(ViewFlags.flatView != 0, EyeDistance);
      LastKey = ReadKey();
    }
    if (Command == kQuit) break;
  }

  // Reached by the quit key alone: a RunEnded thrown while waiting for a key skips both lines.
  SetVideoMode(-1);
  WriteLine("Thanks for using VELTOR");
}
