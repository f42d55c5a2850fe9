// The world window that the screen shows, and its zoom.
#pragma once

#include "render/display_state.h"

void InitWorldWindow();
void RecomputeScales();
void ZoomIn();
void ZoomOut();
// The zoom steps from the default window: each ZoomIn one more, each ZoomOut one fewer.
int ZoomSteps();
