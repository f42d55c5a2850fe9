// World-to-screen lines and the hypercube wireframe.
#include "render/world_lines.h"

#include "control/display_selection.h"
#include "device/device.h"
#include "device/run_time_error.h"

const std::array<Edge, 32> HypercubeEdges = {{
    {1, 2},   {2, 3},   {3, 4},   {5, 6},   {6, 7},  {7, 8},   {9, 10},  {10, 11},
    {11, 12}, {13, 14}, {14, 15}, {15, 16}, {1, 4},  {5, 8},   {9, 12},  {13, 16},
    {1, 5},   {3, 7},   {4, 8},   {2, 6},   {13, 9}, {14, 10}, {15, 11}, {16, 12},
    {1, 13},  {2, 14},  {3, 15},  {4, 16},  {5, 9},  {6, 10},  {7, 11},  {8, 12},
}};

std::int32_t RoundToPixel(double value) {
  // Exactly the values whose nearest integer, halves away from zero, has 32 bits; NaN fails too.
  if (!(value > -2147483648.5 && value < 2147483647.5)) RunTimeError(207);
  // The fraction of a double is exact; it decides the halves without a call to round().
  const auto truncated = static_cast<std::int64_t>(value);
  const double fraction = value - static_cast<double>(truncated);
  return static_cast<std::int32_t>(truncated + (fraction >= 0.5 ? 1 : 0) -
                                   (fraction <= -0.5 ? 1 : 0));
}

namespace {

// The low 16 bits of a 32-bit result, read as a signed pixel coordinate.
std::int16_t Low16(std::uint32_t value) { return static_cast<std::int16_t>(value & 0xFFFFu); }

std::int16_t PixelColumn(double x) {
  return Low16(
      static_cast<std::uint32_t>(RoundToPixel((x - WorldWindow.xMin) * WorldWindow.xScale)));
}

// Rows count from the bottom edge: H - R(...), computed in 32 bits.
std::int16_t PixelRow(double y) {
  const auto fromBottom =
      static_cast<std::uint32_t>(RoundToPixel((y - WorldWindow.yMin) * WorldWindow.yScale));
  return Low16(static_cast<std::uint32_t>(ScreenSize.height) - fromBottom);
}

}  // namespace

void DrawWorldLine(Real x1, Real y1, Real x2, Real y2, std::int16_t colour) {
  const std::int16_t px1 = PixelColumn(x1);
  const std::int16_t px2 = PixelColumn(x2);
  const std::int16_t py1 = PixelRow(y1);
  const std::int16_t py2 = PixelRow(y2);
  SetColour(colour);
  MoveTo(px1, py1);
  LineTo(px2, py2);
}

void DrawWireframe(const HypercubeSet& scene) {
  for (int k = 1; k <= 9; ++k) {
    const Hypercube& cube = scene[k];
    for (const Edge& edge : HypercubeEdges) {
      DrawWorldLine(cube.X[edge.from], cube.Y[edge.from], cube.X[edge.to], cube.Y[edge.to],
                    LineColour);
    }
  }
}
