// Bresenham's line with exact clipping: the major axis is clipped by arithmetic, the error term is
// computed for the first step on the page, and the minor axis is tested pixel by pixel.
#include "device/line_raster.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Walks a line whose major axis is `major` steps long. `stride` moves one pixel along the major
// axis and `minorStride` one pixel along the minor axis in memory; the two position ranges say
// which coordinates lie on the page.
struct Walk {
  std::int64_t major0, minor0;      // start coordinates
  std::int64_t majorStep, minorStep;  // +1 or -1
  std::int64_t major, minor;        // lengths (major >= minor >= 0)
  std::int64_t majorLimit, minorLimit;  // page size along each axis
};

template <bool kXMajor>
void RunWalk(const Walk& w, std::uint8_t* pixels, int width, std::uint8_t colour) {
  // Step i lies at major0 + i * majorStep; keep the steps whose major coordinate is on the page.
  std::int64_t first, last;
  if (w.majorStep > 0) {
    first = std::max<std::int64_t>(0, -w.major0);
    last = std::min<std::int64_t>(w.major, w.majorLimit - 1 - w.major0);
  } else {
    first = std::max<std::int64_t>(0, w.major0 - (w.majorLimit - 1));
    last = std::min<std::int64_t>(w.major, w.major0);
  }
  if (first > last) return;
  if (w.major == 0) {
    if (w.minor0 >= 0 && w.minor0 < w.minorLimit) {
      const auto x = kXMajor ? w.major0 : w.minor0;
      const auto y = kXMajor ? w.minor0 : w.major0;
      pixels[y * width + x] = colour;
    }
    return;
  }
  // Minor offset at step i is floor((2 * i * minor + major) / (2 * major)).
  const std::int64_t twoMajor = 2 * w.major;
  const std::int64_t twoMinor = 2 * w.minor;
  const std::int64_t numerator = first * twoMinor + w.major;
  std::int64_t remainder = numerator % twoMajor;
  std::int64_t minorPos = w.minor0 + w.minorStep * (numerator / twoMajor);
  std::int64_t majorPos = w.major0 + w.majorStep * first;
  for (std::int64_t i = first; i <= last; ++i) {
    if (minorPos >= 0 && minorPos < w.minorLimit) {
      const auto x = kXMajor ? majorPos : minorPos;
      const auto y = kXMajor ? minorPos : majorPos;
      pixels[y * width + x] = colour;
    }
    majorPos += w.majorStep;
    remainder += twoMinor;
    if (remainder >= twoMajor) {
      remainder -= twoMajor;
      minorPos += w.minorStep;
    }
  }
}

}  // namespace

void DrawClippedLine(std::uint8_t* pixels, int width, int height, int x0, int y0, int x1, int y1,
                     std::uint8_t colour) {
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= width && x1 >= width) ||
      (y0 >= height && y1 >= height)) {
    return;
  }
  const std::int64_t dx = std::abs(x1 - x0);
  const std::int64_t dy = std::abs(y1 - y0);
  const std::int64_t sx = x1 >= x0 ? 1 : -1;
  const std::int64_t sy = y1 >= y0 ? 1 : -1;
  if (dx >= dy) {
    RunWalk<true>(Walk{x0, y0, sx, sy, dx, dy, width, height}, pixels, width, colour);
  } else {
    RunWalk<false>(Walk{y0, x0, sy, sx, dy, dx, height, width}, pixels, width, colour);
  }
}
