// The world window: its default bounds, its scales and the zoom.
#include "control/world_window.h"

void InitWorldWindow() {
  WorldWindow.xMin = -4.0;
  WorldWindow.xMax = 4.0;
  WorldWindow.yMax = 2.66;
  WorldWindow.yMin = -2.66;
  RecomputeScales();
}

void RecomputeScales() {
  WorldWindow.xScale =
      static_cast<double>(ScreenSize.width) / (WorldWindow.xMax - WorldWindow.xMin);
  WorldWindow.yScale =
      static_cast<double>(ScreenSize.height) / (WorldWindow.yMax - WorldWindow.yMin);
}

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
