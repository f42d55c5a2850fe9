// The video mode, the colours, the screen size and pages chosen from the adapter, and the world
// window that the screen shows, with its zoom.
#pragma once

#include <cstdint>

#include "device/video_config.h"
#include "scene/real.h"

struct ScreenSizeRecord {
  std::int16_t width;
  std::int16_t height;
};

struct DisplayPagesRecord {
  std::int16_t drawPage;  // the page the last frame was drawn on
  std::int16_t lastPage;  // the highest page number
};

// The rectangle of the world's x-y plane on the screen, and pixels per world unit.
struct WorldWindowRecord {
  Real xMin, xMax, yMin, yMax;
  Real xScale, yScale;
};

extern VideoConfig Video;
extern ScreenSizeRecord ScreenSize;
extern DisplayPagesRecord DisplayPages;
extern WorldWindowRecord WorldWindow;
extern std::int16_t MainColour;
extern std::int16_t SecondColour;
extern std::int16_t AxisColour;
extern std::int16_t LineColour;

void SelectDisplay();
void InitWorldWindow();
void RecomputeScales();
void ZoomIn();
void ZoomOut();
