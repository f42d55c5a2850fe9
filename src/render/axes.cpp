// The axes: each end point is the sum of two vertices of the central hypercube, so the lines turn
// with the Scene. Line 3 ends at the image of (0, 0, 1, -1), not of the unit z point.
#include "render/axes.h"

#include "render/display_state.h"
#include "render/world_lines.h"
#include "scene/scene_model.h"

void DrawAxes() {
  const Hypercube& cube = Scene[1];
  const Real x1 = cube.X[3] + cube.X[12], y1 = cube.Y[3] + cube.Y[12];
  const Real x2 = cube.X[2] + cube.X[11], y2 = cube.Y[2] + cube.Y[11];
  const Real x3 = cube.X[5] + cube.X[7], y3 = cube.Y[5] + cube.Y[7];
  const Real x4 = cube.X[12] + cube.X[14], y4 = cube.Y[12] + cube.Y[14];
  const LineImage image = DrawnImage;
  DrawnImage = LineImage::Axes;
  DrawWorldLine(0.0, 0.0, x1, y1, AxisColour);
  DrawWorldLine(0.0, 0.0, x2, y2, AxisColour);
  DrawWorldLine(0.0, 0.0, x3, y3, AxisColour);
  DrawWorldLine(0.0, 0.0, x4, y4, AxisColour);
  DrawnImage = image;
}
