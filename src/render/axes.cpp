// The axes: each end point is the sum of two points of the Scene (for the cross two vertices of
// its central hypercube), so the lines turn with the Scene. Line 3 ends at the image of
// (0, 0, 1, -1), not of the unit z point.
#include "render/axes.h"

#include "render/display_state.h"
#include "render/world_lines.h"
#include "scene/scene_model.h"

void DrawAxes() {
  Real x[4], y[4];
  for (std::size_t j = 0; j < 4; ++j) {
    const auto a = static_cast<std::size_t>(SceneObject.axisEnds[j].a);
    const auto b = static_cast<std::size_t>(SceneObject.axisEnds[j].b);
    x[j] = Scene.X[a] + Scene.X[b];
    y[j] = Scene.Y[a] + Scene.Y[b];
  }
  const LineImage image = DrawnImage;
  DrawnImage = LineImage::Axes;
  for (std::size_t j = 0; j < 4; ++j) DrawWorldLine(0.0, 0.0, x[j], y[j], AxisColour);
  DrawnImage = image;
}
