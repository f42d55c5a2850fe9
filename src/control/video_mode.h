// The video mode, the colours, the screen size and the pages, chosen from the adapter once at
// start-up.
#pragma once

#include "pc/video_config.h"
#include "render/display_state.h"

// The display's configuration as last read.
extern VideoConfig Video;

void SelectDisplay();
