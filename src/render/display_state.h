// What drawing reads of the display: the screen size, the page state, the world window and the
// colours. The display selection sets them once at start-up; the zoom changes the world window,
// the frame cycle the page, the binocular pass the line colour, the axes and the binocular pass
// the image drawn.
#pragma once

#include <cstdint>

#include "pc/pc_operations.h"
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

inline ScreenSizeRecord ScreenSize;
inline DisplayPagesRecord DisplayPages;
inline WorldWindowRecord WorldWindow;
inline std::int16_t MainColour;
inline std::int16_t SecondColour;
inline std::int16_t AxisColour;
inline std::int16_t LineColour;
// The colour of the object under its slice; 0 on a mode without one to spare.
inline std::int16_t DimColour;
// The bright form of colours 1 to 7 is the colour plus this; 0 on a mode without bright forms.
inline std::int16_t BrightStep;
// The image that the lines drawn now belong to, handed on with each line.
inline LineImage DrawnImage = LineImage::Ordinary;
