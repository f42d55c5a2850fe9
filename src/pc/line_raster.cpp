// Bresenham's line with exact clipping: both axes are clipped by arithmetic, so the walk over the
// steps on the page tests nothing; the error term is computed for the first step on the page.
// The walk itself keeps the minor axis's fraction in fixed point: no test, no multiplication per
// pixel.
#include "pc/line_raster.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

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

// The steps of a line that lie on the page: `steps` of them from the pixel at `at`, where the
// minor offset's remainder is `error` (0 <= error < 2 major: the offset moves on when it reaches
// 2 major, growing by 2 minor a step).
struct OnPage {
  std::ptrdiff_t at;
  std::int64_t steps;
  std::int64_t error;
};

// Lines up to this long take their reciprocals from tables.
constexpr std::int64_t kMostTabledMajor = 1024;

// Steep lines walk one accumulator with F fraction bits whose integer part is the pixel's offset;
// the fraction grows by 2 minor ceil(2^F / 2 major) a step. It is exact while the overshoot, below
// (error + j 2 minor) <= 2 major (major + 1), stays under the 2^F / (2 major) that would reach the
// next integer: for major <= 1024 with F = 34.
constexpr int kFractionBits = 34;
constexpr auto kReciprocalOfTwice = [] {
  std::array<std::int64_t, kMostTabledMajor + 1> table{};
  for (std::int64_t k = 1; k <= kMostTabledMajor; ++k) {
    table[static_cast<std::size_t>(k)] = ((std::int64_t{1} << (kFractionBits - 1)) + k - 1) / k;
  }
  return table;
}();

// Shallow lines keep the fraction alone in 64 bits, R = ceil(2^64 / 2 major) to the unit; the carry
// out of each addition is the step along the minor axis. The same bound makes it exact for major
// up to 2^20, and 2 minor R < 2^64 while minor < major.
constexpr std::int64_t kMostCarriedMajor = std::int64_t{1} << 20;
constexpr auto kWideReciprocalOfTwice = [] {
  std::array<std::uint64_t, kMostTabledMajor + 1> table{};
  for (std::uint64_t k = 1; k <= kMostTabledMajor; ++k) {
    table[k] = ((std::uint64_t{1} << 63) - 1) / k + 1;
  }
  return table;
}();

std::uint64_t WideReciprocalOfTwice(std::int64_t major) {
  if (major <= kMostTabledMajor) return kWideReciprocalOfTwice[static_cast<std::size_t>(major)];
  return ((std::uint64_t{1} << 63) - 1) / static_cast<std::uint64_t>(major) + 1;
}

std::int64_t CeilDiv(std::int64_t numerator, std::int64_t positiveDivisor) {
  return (numerator + positiveDivisor - 1) / positiveDivisor;
}

// Steps of the shallow line whose minor offset grows by one with each carry of `fraction`. The
// last step is stored apart so that the row never moves past the line's last pixel.
template <std::ptrdiff_t kMajorStride>
void WalkShallow(std::uint8_t* pixels, std::ptrdiff_t at, std::ptrdiff_t minorStride,
                 std::uint64_t fraction, std::uint64_t step, std::int64_t steps,
                 std::uint8_t colour) {
  std::uint8_t* row = pixels + at;  // step j lights row[kMajorStride * j]
  const std::int64_t moves = steps - 1;
  std::int64_t j = 0;
  const auto light = [&](std::int64_t i) {
    row[kMajorStride * i] = colour;
    const bool carry = __builtin_add_overflow(fraction, step, &fraction);
    row += minorStride & -static_cast<std::ptrdiff_t>(carry);
  };
  for (; j + 4 <= moves; j += 4) {
    light(j);
    light(j + 1);
    light(j + 2);
    light(j + 3);
  }
  for (; j < moves; ++j) light(j);
  row[kMajorStride * j] = colour;
}

// Steps at a fixed stride: horizontal, vertical and diagonal lines.
void WalkStraight(std::uint8_t* pixels, std::ptrdiff_t at, std::ptrdiff_t stride,
                  std::int64_t steps, std::uint8_t colour) {
  if (stride == 1 || stride == -1) {
    const std::ptrdiff_t from = stride > 0 ? at : at - static_cast<std::ptrdiff_t>(steps) + 1;
    std::memset(pixels + from, colour, static_cast<std::size_t>(steps));
    return;
  }
  std::int64_t j = 0;
  for (; j + 4 <= steps; j += 4) {
    pixels[at + stride * j] = colour;
    pixels[at + stride * (j + 1)] = colour;
    pixels[at + stride * (j + 2)] = colour;
    pixels[at + stride * (j + 3)] = colour;
  }
  for (; j < steps; ++j) pixels[at + stride * j] = colour;
}

// The run of a line whose major axis is `major` long and minor axis `minor`, each step
// `majorStride` along the page's memory and `minorStride` more where the minor coordinate moves on.
template <bool kXMajor>
[[gnu::always_inline]] inline void Draw(std::uint8_t* pixels, std::ptrdiff_t majorStride,
                                        std::ptrdiff_t minorStride, std::int64_t major,
                                        std::int64_t minor, OnPage run, std::uint8_t colour) {
  if (minor == 0) return WalkStraight(pixels, run.at, majorStride, run.steps, colour);
  if (minor == major) {
    // m(i) = i.
    return WalkStraight(pixels, run.at, majorStride + minorStride, run.steps, colour);
  }
  if (kXMajor && major <= kMostCarriedMajor) {
    const std::uint64_t reciprocal = WideReciprocalOfTwice(major);
    const std::uint64_t step = static_cast<std::uint64_t>(2 * minor) * reciprocal;
    const std::uint64_t fraction = static_cast<std::uint64_t>(run.error) * reciprocal;
    if (majorStride > 0) {
      WalkShallow<1>(pixels, run.at, minorStride, fraction, step, run.steps, colour);
    } else {
      WalkShallow<-1>(pixels, run.at, minorStride, fraction, step, run.steps, colour);
    }
    return;
  }
  if (!kXMajor && major <= kMostTabledMajor) {
    // The offset and the fraction in one accumulator: its integer part is the pixel's offset.
    // Going left, at - floor(f / 2^F) is the integer part of (at + 1) 2^F - 1 - f.
    const std::int64_t reciprocal = kReciprocalOfTwice[static_cast<std::size_t>(major)];
    const std::int64_t step = 2 * minor * reciprocal;
    const std::int64_t fraction = run.error * reciprocal;
    const std::int64_t one = std::int64_t{1} << kFractionBits;
    std::int64_t u = minorStride > 0 ? run.at * one + fraction : (run.at + 1) * one - 1 - fraction;
    const std::int64_t du = majorStride * one + (minorStride > 0 ? step : -step);
    std::int64_t j = 0;
    for (; j + 4 <= run.steps; j += 4) {
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) {
        pixels[u >> kFractionBits] = colour;
        u += du;
      }
    }
    for (; j < run.steps; ++j) {
      pixels[u >> kFractionBits] = colour;
      u += du;
    }
    return;
  }
  const int twoMinor = static_cast<int>(2 * minor);
  const int twoMajor = static_cast<int>(2 * major);
  int e = static_cast<int>(run.error) - twoMajor;  // kept below zero
  std::ptrdiff_t at = run.at;
  for (std::int64_t n = run.steps; n > 0; --n) {
    pixels[at] = colour;
    e += twoMinor;
    // All ones when the minor coordinate moves on: without a branch, whatever the slope.
    const int moves = ~(e >> 31);
    e -= moves & twoMajor;
    at += majorStride + (static_cast<std::ptrdiff_t>(moves) & minorStride);
  }
}

// The steps of the line that lie on the page; steps is 0 when none does.
template <bool kXMajor>
OnPage Clip(const Walk& w, int width) {
  constexpr OnPage kNone{0, 0, 0};
  // The steps whose major coordinate is on the page.
  std::int64_t first, last;
  if (w.majorStep > 0) {
    first = std::max<std::int64_t>(0, -w.major0);
    last = std::min<std::int64_t>(w.major, w.majorLimit - 1 - w.major0);
  } else {
    first = std::max<std::int64_t>(0, w.major0 - (w.majorLimit - 1));
    last = std::min<std::int64_t>(w.major, w.major0);
  }
  if (first > last) return kNone;
  // Of those, the steps whose minor offset m(i) lies in [lowest, highest], the offsets on the
  // page; m is nondecreasing, so they are a range too.
  const std::int64_t lowest = w.minorStep > 0 ? -w.minor0 : w.minor0 - (w.minorLimit - 1);
  const std::int64_t highest = w.minorStep > 0 ? w.minorLimit - 1 - w.minor0 : w.minor0;
  const std::int64_t twoMajor = 2 * w.major;
  const std::int64_t twoMinor = 2 * w.minor;
  if (w.minor == 0) {
    if (lowest > 0 || highest < 0) return kNone;
  } else {
    // m(i) >= lowest from i = ceil((2 major lowest - major) / (2 minor)); m(i) <= highest while
    // i < (2 major (highest + 1) - major) / (2 minor).
    if (lowest > 0) first = std::max(first, CeilDiv(twoMajor * lowest - w.major, twoMinor));
    if (highest < w.minor) {
      if (highest < 0) return kNone;
      last = std::min(last, CeilDiv(twoMajor * (highest + 1) - w.major, twoMinor) - 1);
    }
  }
  if (first > last) return kNone;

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
  return OnPage{static_cast<std::ptrdiff_t>(y * width + x), last - first + 1, error};
}

template <bool kXMajor>
void ClipAndDraw(const Walk& w, std::uint8_t* pixels, int width, std::uint8_t colour) {
  const OnPage run = Clip<kXMajor>(w, width);
  if (run.steps == 0) return;
  const std::ptrdiff_t majorStride = kXMajor ? w.majorStep : w.majorStep * width;
  const std::ptrdiff_t minorStride = kXMajor ? w.minorStep * width : w.minorStep;
  Draw<kXMajor>(pixels, majorStride, minorStride, w.major, w.minor, run, colour);
}

}  // namespace

void DrawClippedLine(std::uint8_t* pixels, int width, int height, int x0, int y0, int x1, int y1,
                     std::uint8_t colour) {
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= width && x1 >= width) ||
      (y0 >= height && y1 >= height)) {
    return;
  }
  if (static_cast<unsigned>(x0) < static_cast<unsigned>(width) &&
      static_cast<unsigned>(x1) < static_cast<unsigned>(width) &&
      static_cast<unsigned>(y0) < static_cast<unsigned>(height) &&
      static_cast<unsigned>(y1) < static_cast<unsigned>(height)) {
    return DrawLineOnPage(pixels, width, x0, y0, x1, y1, colour);
  }
  const std::int64_t dx = std::abs(static_cast<std::int64_t>(x1) - x0);
  const std::int64_t dy = std::abs(static_cast<std::int64_t>(y1) - y0);
  const std::int64_t sx = x1 >= x0 ? 1 : -1;
  const std::int64_t sy = y1 >= y0 ? 1 : -1;
  if (dx >= dy) {
    ClipAndDraw<true>(Walk{x0, y0, sx, sy, dx, dy, width, height}, pixels, width, colour);
  } else {
    ClipAndDraw<false>(Walk{y0, x0, sy, sx, dy, dx, height, width}, pixels, width, colour);
  }
}

void DrawLineOnPage(std::uint8_t* pixels, int width, int x0, int y0, int x1, int y1,
                    std::uint8_t colour) {
  const int dx = x1 >= x0 ? x1 - x0 : x0 - x1;
  const int dy = y1 >= y0 ? y1 - y0 : y0 - y1;
  const std::ptrdiff_t xStride = x1 >= x0 ? 1 : -1;
  const std::ptrdiff_t yStride = y1 >= y0 ? width : -width;
  // The whole line: every step from the first, whose remainder is major.
  const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y0) * width + x0;
  if (dx >= dy) {
    Draw<true>(pixels, xStride, yStride, dx, dy, OnPage{at, dx + 1, dx}, colour);
  } else {
    Draw<false>(pixels, yStride, xStride, dy, dx, OnPage{at, dy + 1, dy}, colour);
  }
}
