// The four axis lines from the world origin, taken from the live Scene.
#pragma once

void DrawAxes();
