// Bresenham's line with exact clipping: both axes are clipped by arithmetic, so the walk over the
// steps on the page tests nothing; the error term is computed for the first step on the page.
#include "device/line_raster.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// A line whose major axis is `major` steps long: step i lies at major0 + i * majorStep along the
// major axis and minor0 + minorStep * m(i) along the minor axis, m(i) = floor((2 i minor + major) /
// (2 major)). The limits are the page's size along each axis.
struct Walk {
  std::int64_t major0, minor0;
  std::int64_t majorStep, minorStep;  // +1 or -1
  std::int64_t major, minor;          // lengths, major >= minor >= 0
  std::int64_t majorLimit, minorLimit;
};

// Lines up to this long walk in fixed point with F fraction bits, from a table of ceil(2^F / 2k).
constexpr std::int64_t kMostFixedPointMajor = 1024;
constexpr int kFractionBits = 34;
constexpr auto kReciprocalOfTwice = [] {
  std::array<std::int64_t, kMostFixedPointMajor + 1> table{};
  for (std::int64_t k = 1; k <= kMostFixedPointMajor; ++k) {
    table[static_cast<std::size_t>(k)] = ((std::int64_t{1} << (kFractionBits - 1)) + k - 1) / k;
  }
  return table;
}();

std::int64_t CeilDiv(std::int64_t numerator, std::int64_t positiveDivisor) {
  return (numerator + positiveDivisor - 1) / positiveDivisor;
}

template <bool kXMajor>
void RunWalk(const Walk& w, std::uint8_t* pixels, int width, std::uint8_t colour) {
  // The steps whose major coordinate is on the page.
  std::int64_t first, last;
  if (w.majorStep > 0) {
    first = std::max<std::int64_t>(0, -w.major0);
    last = std::min<std::int64_t>(w.major, w.majorLimit - 1 - w.major0);
  } else {
    first = std::max<std::int64_t>(0, w.major0 - (w.majorLimit - 1));
    last = std::min<std::int64_t>(w.major, w.major0);
  }
  if (first > last) return;
  // Of those, the steps whose minor offset m(i) lies in [lowest, highest], the offsets on the
  // page; m is nondecreasing, so they are a range too.
  const std::int64_t lowest = w.minorStep > 0 ? -w.minor0 : w.minor0 - (w.minorLimit - 1);
  const std::int64_t highest = w.minorStep > 0 ? w.minorLimit - 1 - w.minor0 : w.minor0;
  const std::int64_t twoMajor = 2 * w.major;
  const std::int64_t twoMinor = 2 * w.minor;
  if (w.minor == 0) {
    if (lowest > 0 || highest < 0) return;
  } else {
    // m(i) >= lowest from i = ceil((2 major lowest - major) / (2 minor)); m(i) <= highest while
    // i < (2 major (highest + 1) - major) / (2 minor).
    if (lowest > 0) first = std::max(first, CeilDiv(twoMajor * lowest - w.major, twoMinor));
    if (highest < w.minor) {
      if (highest < 0) return;
      last = std::min(last, CeilDiv(twoMajor * (highest + 1) - w.major, twoMinor) - 1);
    }
  }
  if (first > last) return;

  // The state at the first step; on the page every quantity below fits in 32 bits.
  std::int64_t offset = 0;
  std::int64_t error = w.major;
  if (first > 0) {
    const std::int64_t numerator = first * twoMinor + w.major;
    offset = numerator / twoMajor;
    error = numerator % twoMajor;
  }
  const std::int64_t majorPos = w.major0 + w.majorStep * first;
  const std::int64_t minorPos = w.minor0 + w.minorStep * offset;
  const std::int64_t x = kXMajor ? majorPos : minorPos;
  const std::int64_t y = kXMajor ? minorPos : majorPos;
  const std::ptrdiff_t majorStride = kXMajor ? w.majorStep : w.majorStep * width;
  const std::ptrdiff_t minorStride = kXMajor ? w.minorStep * width : w.minorStep;
  std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y * width + x);
  const std::int64_t steps = last - first + 1;
  if (w.major <= kMostFixedPointMajor) {
    // m(first + j) - m(first) = floor(v), v = (error + j 2 minor) / (2 major), is the integer part
    // of fraction = (error + j 2 minor) * 2^F / (2 major) with F = kFractionBits, taken as
    // (error + j 2 minor) * ceil(2^F / (2 major)): it overshoots by less than j 2 minor + error,
    // which stays below the 2^F / (2 major) that would reach the next integer.
    const std::int64_t reciprocal = kReciprocalOfTwice[static_cast<std::size_t>(w.major)];
    const std::int64_t step = twoMinor * reciprocal;
    const std::int64_t fraction = error * reciprocal;
    if (kXMajor) {
      std::int64_t f = fraction;
      for (std::int64_t j = 0; j < steps; ++j) {
        pixels[at + (f >> kFractionBits) * minorStride] = colour;
        at += majorStride;
        f += step;
      }
    } else {
      // The offset and the fraction in one accumulator: its integer part is the pixel's offset.
      // Going left, at - floor(f / 2^F) is the integer part of (at + 1) 2^F - 1 - f.
      const std::int64_t one = std::int64_t{1} << kFractionBits;
      std::int64_t u = minorStride > 0 ? at * one + fraction : (at + 1) * one - 1 - fraction;
      const std::int64_t du = majorStride * one + (minorStride > 0 ? step : -step);
      for (std::int64_t j = 0; j < steps; ++j) {
        pixels[u >> kFractionBits] = colour;
        u += du;
      }
    }
    return;
  }
  const int twoMinor32 = static_cast<int>(twoMinor);
  const int twoMajor32 = static_cast<int>(twoMajor);
  int e = static_cast<int>(error) - twoMajor32;  // kept below zero
  for (std::int64_t n = steps; n > 0; --n) {
    pixels[at] = colour;
    e += twoMinor32;
    // All ones when the minor coordinate moves on: without a branch, whatever the slope.
    const int moves = ~(e >> 31);
    e -= moves & twoMajor32;
    at += majorStride + (static_cast<std::ptrdiff_t>(moves) & minorStride);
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
