// World-to-screen lines and the object's wireframe.
#include "render/world_lines.h"

#include <vector>

#include "pc/pc_operations.h"
#include "pc/run_time_error.h"
#include "render/display_state.h"
#include "render/view_state.h"
#include "scene/object.h"
#include "scene/scene_model.h"

namespace {

// Exactly the values whose nearest integer, halves away from zero, has 32 bits; NaN fails too.
bool RoundsWithin32Bits(double value) { return value > -2147483648.5 && value < 2147483647.5; }

// The rounding itself, for a value within 32 bits.
std::int32_t RoundWithin32Bits(double value) {
  // The fraction of a double is exact; it decides the halves without a call to round().
  const auto truncated = static_cast<std::int64_t>(value);
  const double fraction = value - static_cast<double>(truncated);
  return static_cast<std::int32_t>(truncated + (fraction >= 0.5 ? 1 : 0) -
                                   (fraction <= -0.5 ? 1 : 0));
}

// The low 16 bits of a 32-bit result, read as a signed pixel coordinate.
std::int16_t Low16(std::uint32_t value) { return static_cast<std::int16_t>(value & 0xFFFFu); }

// The values whose rounding gives the pixel column and row: rows count from the bottom edge,
// H - R(...), computed in 32 bits.
double ScaledColumn(double x) { return (x - WorldWindow.xMin) * WorldWindow.xScale; }
double ScaledRow(double y) { return (y - WorldWindow.yMin) * WorldWindow.yScale; }
std::int16_t RowFromBottom(std::int32_t fromBottom) {
  return Low16(static_cast<std::uint32_t>(ScreenSize.height) -
               static_cast<std::uint32_t>(fromBottom));
}

// The point before rounding, in pixels as the page counts them.
ExactPoint ExactPixel(double column, double rowFromBottom) {
  return ExactPoint{column, static_cast<double>(ScreenSize.height) - rowFromBottom};
}

std::int16_t PixelColumn(double x) {
  return Low16(static_cast<std::uint32_t>(RoundToPixel(ScaledColumn(x))));
}
std::int16_t PixelRow(double y) { return RowFromBottom(RoundToPixel(ScaledRow(y))); }

struct PixelPoint {
  std::int16_t x, y;
  // Handed on by reference: stored long before it is read, it is read whole at once.
  ExactPoint exact;
};

// The pixels of the object's vertices, point v at v - 1, made with the object.
std::vector<PixelPoint> VertexPixels;

// The pixels of the object's vertices, each converted once instead of at each of its edges;
// false, with nothing drawn, when a vertex is beyond the 32 bits of a pixel.
bool ConvertVertices(const VertexSet& scene) {
  const int count = SceneObject.vertexCount;
  PixelPoint* points = VertexPixels.data();
  for (int v = 1; v <= count; ++v) {
    const double column = ScaledColumn(scene.X[v]);
    const double row = ScaledRow(scene.Y[v]);
    if (!RoundsWithin32Bits(column) || !RoundsWithin32Bits(row)) return false;
    points[v - 1] = PixelPoint{Low16(static_cast<std::uint32_t>(RoundWithin32Bits(column))),
                               RowFromBottom(RoundWithin32Bits(row)), ExactPixel(column, row)};
  }
  return true;
}

}  // namespace

std::int32_t RoundToPixel(double value) {
  if (!RoundsWithin32Bits(value)) RunTimeError(207);
  return RoundWithin32Bits(value);
}

void DrawWorldLine(Real x1, Real y1, Real x2, Real y2, std::int16_t colour) {
  const std::int16_t px1 = PixelColumn(x1);
  const std::int16_t px2 = PixelColumn(x2);
  const std::int16_t py1 = PixelRow(y1);
  const std::int16_t py2 = PixelRow(y2);
  SetColour(colour);
  MoveTo(px1, py1, ExactPixel(ScaledColumn(x1), ScaledRow(y1)));
  LineTo(px2, py2, ExactPixel(ScaledColumn(x2), ScaledRow(y2)), DrawnImage);
}

void MakeWireframeRoom(int points) { VertexPixels.resize(static_cast<std::size_t>(points)); }

std::int16_t DepthColour(std::int16_t colour, double w1, double w2) {
  if (DepthShading == 0 || BrightStep == 0 || colour < 1 || colour > 7 || !(w1 + w2 < 0)) {
    return colour;
  }
  return static_cast<std::int16_t>(colour + BrightStep);
}

void SetDepthOfNextLine(std::int16_t colour, double w1, double w2) {
  if (DepthShading == 0 || BrightStep == 0 || colour < 1 || colour > 7) return;
  // Nearness 1 at w = -r/2 and 0 at w = r/2, r the radius every object is shown at: the two
  // cells of the tesseract that lie across w each wholly one form.
  const double reach = ShownRadius() / 2;
  const auto nearness = [reach](double w) {
    const double n = 0.5 - w / (2 * reach);
    return static_cast<float>(n < 0 ? 0 : n > 1 ? 1 : n);
  };
  SetLineDepth(LineDepth{nearness(w1), nearness(w2), static_cast<std::uint8_t>(colour + BrightStep),
                         static_cast<std::uint8_t>(colour)});
}

void DrawWireframe(const VertexSet& scene) {
  auto colourOf = [&scene](const Edge& edge) {
    if (DepthShading == 0) return LineColour;
    const double w1 = scene.W[static_cast<std::size_t>(edge.from)];
    const double w2 = scene.W[static_cast<std::size_t>(edge.to)];
    SetDepthOfNextLine(LineColour, w1, w2);
    return DepthColour(LineColour, w1, w2);
  };
  if (!ConvertVertices(scene)) {
    // Edge by edge, so that the error stops the run at the edge it would stop it at.
    for (const Edge& edge : SceneObject.edges) {
      const std::int16_t colour = colourOf(edge);
      DrawWorldLine(scene.X[static_cast<std::size_t>(edge.from)],
                    scene.Y[static_cast<std::size_t>(edge.from)],
                    scene.X[static_cast<std::size_t>(edge.to)],
                    scene.Y[static_cast<std::size_t>(edge.to)], colour);
    }
    return;
  }
  // The same calls of the PC's operations as DrawWorldLine makes for each edge.
  const PixelPoint* points = VertexPixels.data();
  for (const Edge& edge : SceneObject.edges) {
    const PixelPoint& from = points[edge.from - 1];
    const PixelPoint& to = points[edge.to - 1];
    SetColour(colourOf(edge));
    MoveTo(from.x, from.y, from.exact);
    LineTo(to.x, to.y, to.exact, DrawnImage);
  }
}
