// The window's icon: the program's own, the cross at reset of the desktop entry's icons, carried
// inside the window module.
#pragma once

#include <SDL.h>

// Gives the window the program's icon, for window managers that show a window's own
// (_NET_WM_ICON on X). Leaves the window without one if the icon cannot be read.
void SetProgramIcon(SDL_Window* window);
