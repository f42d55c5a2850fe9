// The emulated PC that the device operations act on: one adapter, one keyboard, one front end.
#pragma once

#include "device/adapter.h"
#include "device/front_end.h"
#include "device/keyboard.h"

struct Machine {
  Adapter* adapter = nullptr;
  Keyboard* keyboard = nullptr;
  FrontEnd* frontEnd = nullptr;
};

// Makes the device operations act on these; they must outlive every call.
void InstallMachine(Adapter& adapter, Keyboard& keyboard, FrontEnd& frontEnd);
Machine& InstalledMachine();
