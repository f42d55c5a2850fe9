// A page's lines drawn again with the adapter's line raster, and the colours of a shaded line.
#include "pc/page_lines.h"

#include <algorithm>
#include <cmath>

#include "pc/line_raster.h"

// Replays recorded lines through DrawClippedLine in their recorded order, so where two cross the
// later one's colour stays. The pixels are not cleared first, and a line's depth plays no part:
// BlendByNearness works out shaded colours separately.
void DrawPageLines(const PageLines& lines, std::uint8_t* pixels, int width, int height) {
  for (const PageLine& line : lines) {
    DrawClippedLine(pixels, width, height, line.x0, line.y0, line.x1, line.y1, line.colour);
  }
}

void DrawImageLines(const PageLines& lines, LineImage image, std::uint8_t* pixels, int width,
                    int height) {
  for (const PageLine& line : lines) {
    if (line.image != image) continue;
    DrawClippedLine(pixels, width, height, line.x0, line.y0, line.x1, line.y1, line.colour);
  }
}

Rgb BlendByNearness(Rgb near, Rgb far, float nearness) {
  const double n = std::clamp(static_cast<double>(nearness), 0.0, 1.0);
  const auto mix = [n](std::uint8_t a, std::uint8_t b) {
    // The difference may be negative, so either colour can be the brighter: near 200, far 100 and
    // nearness 0.25 give 100 + 100 * 0.25 = 125.
    return static_cast<std::uint8_t>(std::lround(b + (a - b) * n));
  };
  return Rgb{mix(near.r, far.r), mix(near.g, far.g), mix(near.b, far.b)};
}
