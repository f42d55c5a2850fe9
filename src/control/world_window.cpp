// The world window: its default bounds, its scales and the zoom.
#include "control/world_window.h"

#include <cmath>

namespace {

// Keeps the visible world rectangle centred on the origin and derives pixels per unit from it.
// Both zooms move all four bounds by fixed steps and then refresh the scales; the step count is
// worked out from xMax, not stored.
constexpr Real kDefaultHalfWidth = 4.0;
constexpr Real kZoomHalfWidthStep = 0.75;

}  // namespace

// ScreenSize must already be filled, because the scales are computed here.
void InitWorldWindow() {
  WorldWindow.xMin = -kDefaultHalfWidth;
  WorldWindow.xMax = kDefaultHalfWidth;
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
  WorldWindow.xMin = WorldWindow.xMin + kZoomHalfWidthStep;
  WorldWindow.xMax = WorldWindow.xMax - kZoomHalfWidthStep;
  RecomputeScales();
}

void ZoomOut() {
  WorldWindow.yMax = WorldWindow.yMax + 0.5;
  WorldWindow.yMin = WorldWindow.yMin - 0.5;
  WorldWindow.xMin = WorldWindow.xMin - kZoomHalfWidthStep;
  WorldWindow.xMax = WorldWindow.xMax + kZoomHalfWidthStep;
  RecomputeScales();
}

// Two ZoomIn calls leave xMax at 2.5, and (4 - 2.5) / 0.75 gives 2; one ZoomOut from the default
// gives -1. Rounding absorbs small floating-point errors.
int ZoomSteps() {
  return static_cast<int>(std::lround((kDefaultHalfWidth - WorldWindow.xMax) / kZoomHalfWidthStep));
}
