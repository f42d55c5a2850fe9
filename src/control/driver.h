// The program: start-up, the key loop with its command table, the key loop's own state (the keys
// read) and its operations on the rotation step and the toggles, and the exit. The state it shares
// with the scene and the views lives with them.
#pragma once

#include <cstdint>

#include "scene/object.h"

// Runs the whole program on the installed emulated PC, until the quit key.
void RunProgram();

// Makes the object the one the program shows, with room for it in the scene and the views;
// before the program runs. Without it the program shows the cross of nine hypercubes.
void UseObject(const Object& object);

// With `on`, the program starts with the slice shown, the hyperplane at w = `w` (within the
// radius every object is shown at); before the program runs. Without it the slice starts off,
// at 0.
void StartWithSlice(bool on, double w);

// With `on`, each line is drawn in the bright or the dark form of its colour by its depth in w;
// before the program runs.
void StartWithDepthShading(bool on);

// The hyperplane of the slice one step (a tenth of the objects' radius) up or down in w, to
// the radius and no farther.
void MoveSliceUp();
void MoveSliceDown();

// Start-up after the intro key: the display, the world window and the default state, then the
// Scene's reset. Nothing is drawn.
void SetUpDisplayAndState();

// Carries out the command of one turn of the key loop (after the case folding).
void ActOnCommand(std::uint8_t command);

// A negative key: the rotation with the step angle negated, then the step as it was.
void RotateNegatively(void (*rotate)());

extern std::uint8_t LastKey;  // the code most recently read, as read
extern std::uint8_t Command;  // LastKey with "a" to "z" made capitals

// sine := sin(degrees x 0.01745), then cosine := cos(degrees x 0.01745).
void RecomputeStepTrig();
// Turns 0 into 1 and any other value into 0.
void Toggle(std::uint8_t& flag);
