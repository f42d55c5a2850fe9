// The program: start-up, the key loop with its command table, and the exit.
#pragma once

#include <cstdint>

// Runs the whole program on the installed emulated PC, until the quit key.
void RunProgram();

// Carries out the command of one turn of the key loop (after the case folding).
void ActOnCommand(std::uint8_t command);
