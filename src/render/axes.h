// The four axis lines from the world origin, taken from hypercube 1 of the live Scene.
#pragma once

void DrawAxes();
