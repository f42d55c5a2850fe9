// The emulated PC that the PC's operations act on: one adapter, one keyboard, one host.
#pragma once

#include "pc/adapter.h"
#include "pc/host.h"
#include "pc/keyboard.h"

// Makes the PC's operations act on these; they must outlive every call.
void InstallMachine(Adapter& adapter, Keyboard& keyboard, Host& host);
