// The program: start-up, the key loop with its command table, and the exit.
#pragma once

#include <cstdint>

// Runs the whole program on the installed emulated PC, until the quit key.
void RunProgram();

// Start-up after the intro key: the display, the world window and the default state, then the
// Scene's reset. Nothing is drawn.
void SetUpDisplayAndState();

// Carries out the command of one turn of the key loop (after the case folding).
void ActOnCommand(std::uint8_t command);

// A negative key: the rotation with the step angle negated, then the step as it was.
void RotateNegatively(void (*rotate)());
