// The driver: start-up state, the key loop and its command table, zoom, reset and the movie.
#include "control/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "control/movie.h"
#include "control/video_mode.h"
#include "control/world_window.h"
#include "render/view_state.h"
#include "scene/rotation_step.h"
#include "scene/rotations.h"
#include "support/intro_screen_text.h"
#include "support/program_harness.h"
#include "support/scene_checks.h"

namespace {

// Returns a copy of the global Scene as the script leaves it. The next run works on the same
// global, so two scripts can be compared only through such copies. The comparisons count on a run
// not carrying over the state of the one before.
VertexSet SceneAfter(const std::string& script) {
  RunScript(script);
  return Scene;
}

}  // namespace

TEST(Driver, ShowsTheIntroOnTheClearedTextScreenAndWaitsForAKey) {
  ProgramRun run = RunScript("");
  const auto& lines = run.frontEnd->lines;
  ASSERT_EQ(lines.size(), kIntroScreen.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], kIntroScreen[i]) << "intro line " << i + 1;
  }
  // Line 1 is the top row: the title stands on the second; the rest of the screen is blank.
  const TextScreen& text = run.adapter->Text();
  for (int row = 0; row < TextScreen::kRows; ++row) {
    // Rows 0 to 13 take the intro lines and the rest an empty string. Padding to 80 makes both
    // kinds match a full row of the text screen.
    std::string shown(row < 14 ? kIntroScreen[static_cast<std::size_t>(row)] : "");
    shown.resize(80, ' ');
    EXPECT_EQ(text.Row(row), shown) << "row " << row;
  }
  EXPECT_EQ(text.CursorRow(), 14);
  EXPECT_EQ(run.frontEnd->textClears, 1);
  EXPECT_FALSE(run.adapter->InGraphicsMode());
  // With an empty script the loop gets no key, so no graphics frame may have been drawn behind the
  // intro.
  EXPECT_EQ(run.frontEnd->framesShown, 0);
}

TEST(Driver, StartsWithTheIntroAndTheDefaultState) {
  ProgramRun run = RunScript("{Enter}");
  ASSERT_GE(run.frontEnd->lines.size(), 14u);
  for (std::size_t i = 0; i < 14; ++i) EXPECT_EQ(run.frontEnd->lines[i], kIntroScreen[i]);
  EXPECT_EQ(run.frontEnd->textClears, 1);
  EXPECT_EQ(run.frontEnd->framesShown, 1);
  EXPECT_EQ(ViewFlags.binocular, 0);
  EXPECT_EQ(ViewFlags.flatView, 1);
  EXPECT_EQ(ViewFlags.axes, 1);
  EXPECT_EQ(RotationStep.degrees, 3.0);
  // The factor 0.01745 is a shortened pi/180. The comparison is exact, so the expected value has
  // to use the same shortened factor and be rounded to Real in the same way.
  EXPECT_EQ(RotationStep.sine, Real(std::sin(3.0 * 0.01745)));
  EXPECT_EQ(RotationStep.cosine, Real(std::cos(3.0 * 0.01745)));
  EXPECT_EQ(EyeDistance, 3.5);
  EXPECT_EQ(LineColour, MainColour);
  EXPECT_EQ(ScreenSize.width, 640);
  EXPECT_EQ(ScreenSize.height, 350);
  // 640 pixels over the world width from -4 to 4 give 80 pixels a unit. Vertically 350 rows over
  // 5.32 units give about 65.8, with both bounds rounded to Real before the subtraction so that
  // equality can be exact.
  EXPECT_EQ(WorldWindow.xScale, 80.0);
  EXPECT_EQ(WorldWindow.yScale, Real(350 / (Real(2.66) - Real(-2.66))));
  // 13 is the character code of Enter: the key that ended the intro stays in Command after its
  // turn of the loop.
  EXPECT_EQ(Command, 13);
}

TEST(Driver, TheIntroKeyIsTheFirstCommand) {
  RunScript("1");
  const VertexSet afterOne = Scene;
  RunScript("{Enter}1");
  EXPECT_EQ(Scene, afterOne);
  // Enter alone must give another scene, or the equality above would also hold if the key 1 did
  // nothing.
  RunScript("{Enter}");
  EXPECT_NE(Scene, afterOne);
}

TEST(Driver, QuitEndsTheLoopAfterTheModeComesBack) {
  // Quit is tried as the intro key, as a capital, after some turns, and with keys still waiting
  // behind it in the script.
  for (const char* script : {"q", "Q", "{Enter}12q", "Qxyz"}) {
    ProgramRun run = RunScript(script);
    EXPECT_TRUE(run.quit) << script;
    EXPECT_FALSE(run.adapter->InGraphicsMode());
    EXPECT_EQ(run.frontEnd->lines.back(), "Thanks for using VELTOR");
    EXPECT_EQ(run.frontEnd->modes.back(), -1);
  }
  // Q draws nothing itself: at the intro it leaves zero frames, and after Enter, 1 and 2 it leaves
  // their three.
  EXPECT_EQ(RunScript("q").frontEnd->framesShown, 0);
  EXPECT_EQ(RunScript("{Enter}12q").frontEnd->framesShown, 3);
}

TEST(Driver, LettersActAsTheirCapitalsAndNonCommandsOnlyBringAFrame) {
  EXPECT_EQ(SceneAfter("{Enter}a"), SceneAfter("{Enter}A"));
  EXPECT_EQ(SceneAfter("{Enter}j"), SceneAfter("{Enter}J"));
  const VertexSet reset = SceneAfter("{Enter}");
  for (const char* script :
       {":", "{{}", "_", "+", "\"", "]", "x", "{Up}", "{Right}", "{F1}", "{Esc}", "{Del}"}) {
    // The key both ends the intro and runs as a command, so one frame is the whole count for a
    // script of one key.
    ProgramRun run = RunScript(script);
    EXPECT_EQ(Scene, reset) << script;
    EXPECT_EQ(run.frontEnd->framesShown, 1) << script;
    EXPECT_EQ(ViewFlags.binocular, 0);
    EXPECT_EQ(ViewFlags.flatView, 1);
    EXPECT_EQ(ViewFlags.axes, 1);
    EXPECT_EQ(WorldWindow.xMin, -4.0);
  }
  // "[" is the negative body rotation about YZ.
  RunScript("[");
  const VertexSet bracket = Scene;
  RunScript("=");
  EXPECT_NE(bracket, reset);
  EXPECT_NE(bracket, Scene);
}

TEST(Driver, NegativeKeysTurnBackAndLeaveTheStepAsItWas) {
  // Each pair holds a turning key and the key that turns the other way about the same plane.
  const char* twins[][2] = {{"1", "a"}, {"2", "s"}, {"3", "d"}, {"4", "f"}, {"5", "g"}, {"6", "h"},
                            {"7", "j"}, {"8", "k"}, {"9", "l"}, {"0", ";"}, {"-", "'"}, {"=", "["}};
  const VertexSet start = SceneAfter("{Enter}5-");
  for (const auto& twin : twins) {
    // The reverse key goes first, then its twin. If the reverse key left the step negated, the
    // twin would turn the wrong way and the scene would not come back.
    RunScript(std::string("{Enter}5-") + twin[1] + twin[0]);
    // The return is near and not exact: a turn and its reverse multiply coordinates by cosine and
    // sine squared, whose sum is 1 only up to rounding. The step itself is compared exactly below.
    ExpectNear(Scene, start, 1e-11);
    EXPECT_EQ(RotationStep.degrees, 3.0);
    EXPECT_EQ(RotationStep.sine, Real(std::sin(3.0 * 0.01745)));
    EXPECT_EQ(RotationStep.cosine, Real(std::cos(3.0 * 0.01745)));
    // Rules out a pair of keys that both do nothing, which would pass the check of the return.
    EXPECT_NE(SceneAfter(std::string("{Enter}5-") + twin[1]), start) << twin[1];
  }
}

TEST(Driver, TogglesFlipAndShowInTheSameTurn) {
  // The p is also the intro key, so the three toggles give three pictures. Each must differ from
  // the one before, which shows that a toggle acts before its own frame is drawn and not one key
  // later.
  ProgramRun run = RunScript("pbo", AdapterKind::Vga, 0, true);
  EXPECT_EQ(ViewFlags.flatView, 0);
  EXPECT_EQ(ViewFlags.binocular, 1);
  EXPECT_EQ(ViewFlags.axes, 0);
  const auto& pictures = run.frontEnd->pictures;
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_NE(pictures[0], pictures[1]);
  EXPECT_NE(pictures[1], pictures[2]);
  ProgramRun twice = RunScript("{Enter}pp", AdapterKind::Vga, 0, true);
  EXPECT_EQ(twice.frontEnd->pictures[0], twice.frontEnd->pictures[2]);
  EXPECT_NE(twice.frontEnd->pictures[0], twice.frontEnd->pictures[1]);
}

TEST(Driver, ResetChangesOnlyTheScene) {
  RunScript("{Enter}zzbp1234567890r");
  EXPECT_EQ(Scene, SceneAfter("{Enter}"));
  // The script runs again because SceneAfter has just replaced the global state with that of a
  // plain Enter.
  RunScript("{Enter}zzbp1234567890r");
  // Two zooms move the left edge inward by 0.75 each, from -4 to -2.5, and the reset leaves it
  // there.
  EXPECT_EQ(WorldWindow.xMin, -4.0 + 1.5);
  EXPECT_EQ(ViewFlags.binocular, 1);
  EXPECT_EQ(ViewFlags.flatView, 0);
  EXPECT_EQ(RotationStep.degrees, 3.0);
}

TEST(Zoom, NarrowsAndWidensTheWindowAboutItsCentre) {
  RunScript("zzzzz");
  // A zoom takes 1.5 off the width and 1 off the height: 8 - 5 * 1.5 = 0.5 and 5.32 - 5 = 0.32. A
  // sixth makes them -1 and -0.68, so the bounds cross and the scales turn negative.
  EXPECT_NEAR(WorldWindow.xMax - WorldWindow.xMin, 0.5, 1e-12);
  EXPECT_NEAR(WorldWindow.yMax - WorldWindow.yMin, 0.32, 1e-11);
  EXPECT_GT(WorldWindow.xScale, 0);
  RunScript("zzzzzz");
  EXPECT_GT(WorldWindow.xMin, WorldWindow.xMax);
  EXPECT_GT(WorldWindow.yMin, WorldWindow.yMax);
  EXPECT_LT(WorldWindow.xScale, 0);
  EXPECT_LT(WorldWindow.yScale, 0);

  RunScript("{Enter}zu");
  EXPECT_EQ(WorldWindow.xMin, -4.0);
  EXPECT_EQ(WorldWindow.xMax, 4.0);
  // The horizontal step of 0.75 is exact in binary and returns to 4 exactly; 2.66 is not, so the
  // vertical bounds get a tolerance.
  EXPECT_NEAR(WorldWindow.yMin, -2.66, 1e-11);
  EXPECT_NEAR(WorldWindow.yMax, 2.66, 1e-11);
  EXPECT_EQ(ScreenSize.width, 640);
  EXPECT_EQ(DisplayPages.lastPage, 1);
  EXPECT_EQ(MainColour, 1);

  RunScript("uuu");
  EXPECT_EQ(WorldWindow.xMax - WorldWindow.xMin, 12.5);
}

TEST(Zoom, AHalfTurnedPictureAfterTheSixthZoom) {
  // Six zooms make both scales negative: the picture shows turned by a half turn.
  ProgramRun run = RunScript("zzzzzz1");
  const VertexSet scene = Scene;
  const auto& a = *run.adapter;
  // The origin maps to the page centre either way; the unit x axis point lies left of it now.
  const double x = (1.0 - WorldWindow.xMin) * WorldWindow.xScale;
  EXPECT_LT(x, 320);
  EXPECT_EQ(ShownPixel(a, 320, 175), 3);
  EXPECT_EQ(Scene, scene);
}

TEST(Movie, PlaysElevenRunsOf179StepsInItsOrderThenOneMoreFrame) {
  ProgramRun run = RunScript("{Enter}m");
  // One frame for Enter, 11 * 179 = 1969 for the movie, and one that the loop draws after the
  // command M.
  EXPECT_EQ(run.frontEnd->framesShown, 1 + 1969 + 1);
  const VertexSet played = Scene;

  RunScript("{Enter}");
  // Calls the rotations directly on the reset Scene. The order matters: turns about different
  // planes do not commute in general, and the exact comparison also needs the same sequence of
  // roundings.
  const Rotation order[] = {RotateAboutXW,     RotateAboutYW,     RotateAboutZW,
                            RotateAboutXZ,     RotateAboutYZ,     BodyRotateAboutXW,
                            BodyRotateAboutYW, BodyRotateAboutZW, BodyRotateAboutXZ,
                            BodyRotateAboutYZ, BodyRotateAboutXY};
  for (Rotation rotate : order) {
    for (int step = 0; step < 179; ++step) rotate();
  }
  EXPECT_EQ(Scene, played);

  // From where it stopped: a second movie goes on from the first one's end.
  RunScript("mm");
  const VertexSet twice = Scene;
  RunScript("m");
  EXPECT_NE(Scene, twice);
  EXPECT_EQ(RotationStep.degrees, 3.0);
}

TEST(Movie, DrawsInTheViewSetWhenItStarts) {
  ProgramRun run = RunScript("pbm", AdapterKind::Vga, 0, true);
  const auto& pictures = run.frontEnd->pictures;
  // The keys p and b give the first two pictures, so the movie's frames begin at index 2.
  ASSERT_EQ(pictures.size(), 2 + 1969 + 1u);
  // Every movie frame carries the red second image.
  for (std::size_t i = 2; i < pictures.size(); i += 197) {
    EXPECT_NE(std::find(pictures[i].begin(), pictures[i].end(), 4), pictures[i].end()) << i;
  }
  // The closing frame repeats the movie's last one, since nothing turns between them.
  EXPECT_EQ(pictures[pictures.size() - 2], pictures.back());
}
