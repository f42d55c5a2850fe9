// Display selection by adapter, and the world window with its zoom.
#include "control/display_selection.h"

#include "device/device.h"

// Picks a video mode and drawing colours for the adapter found, then records the resulting screen
// size and page count. The window functions map a rectangle of world coordinates onto that screen,
// so SelectDisplay has to run before InitWorldWindow. The globals here carry the results to the
// drawing code.
VideoConfig Video;
ScreenSizeRecord ScreenSize;
DisplayPagesRecord DisplayPages;
WorldWindowRecord WorldWindow;
std::int16_t MainColour;
std::int16_t SecondColour;
std::int16_t AxisColour;
std::int16_t LineColour;

void SelectDisplay() {
  AxisColour = 3;
  GetVideoConfig(Video);
  switch (Video.adapter) {
    case kAdapterVga:
      SetVideoMode(18);
      // The page count tested next must be that of the mode just set, not of the one found at
      // start.
      GetVideoConfig(Video);
      if (Video.pageCount <= 1) SetVideoMode(16);
      MainColour = 1;
      SecondColour = 4;
      break;
    case kAdapterEga:
      SetVideoMode(16);
      MainColour = 1;
      SecondColour = 4;
      break;
    case kAdapterCga:
    case kAdapterOlivetti:
    case kAdapterMcga:
      SetVideoMode(4);
      MainColour = 2;
      SecondColour = 1;
      SelectPalette(0);
      break;
    case kAdapterHercules:
    case kAdapterMono:
      SetVideoMode(6);
      MainColour = 3;
      SecondColour = 3;
      break;
    // An unlisted adapter keeps its present mode, and MainColour and SecondColour keep their
    // values.
    default: break;
  }
  // Read again because the switch may have changed the mode.
  GetVideoConfig(Video);
  ScreenSize.width = Video.pixelWidth;
  ScreenSize.height = Video.pixelHeight;
  DisplayPages.lastPage = static_cast<std::int16_t>(Video.pageCount - 1);
  DisplayPages.drawPage = 0;
  SetBackgroundColour(0);
}

void InitWorldWindow() {
  WorldWindow.xMin = -4.0;
  WorldWindow.xMax = 4.0;
  WorldWindow.yMax = 2.66;
  WorldWindow.yMin = -2.66;
  RecomputeScales();
}

// Needed after each change to the bounds or the screen size, since the scales are stored.
void RecomputeScales() {
  WorldWindow.xScale =
      static_cast<double>(ScreenSize.width) / (WorldWindow.xMax - WorldWindow.xMin);
  WorldWindow.yScale =
      static_cast<double>(ScreenSize.height) / (WorldWindow.yMax - WorldWindow.yMin);
}

// From the default window the width goes from 8 to 6.5, so on 640 pixels xScale rises from 80 to
// about 98.5.
void ZoomIn() {
  WorldWindow.yMax = WorldWindow.yMax - 0.5;
  WorldWindow.yMin = WorldWindow.yMin + 0.5;
  WorldWindow.xMin = WorldWindow.xMin + 0.75;
  WorldWindow.xMax = WorldWindow.xMax - 0.75;
  RecomputeScales();
}

void ZoomOut() {
  WorldWindow.yMax = WorldWindow.yMax + 0.5;
  WorldWindow.yMin = WorldWindow.yMin - 0.5;
  WorldWindow.xMin = WorldWindow.xMin - 0.75;
  WorldWindow.xMax = WorldWindow.xMax + 0.75;
  RecomputeScales();
}
