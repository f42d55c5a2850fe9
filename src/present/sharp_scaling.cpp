// Pictures scaled up sharply: whole multiples by blocks, other sizes by each pixel's share.
#include "present/sharp_scaling.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr int kShares = 256;

int Source(int step) { return step / kShares; }
int Next(int step) { return step % kShares; }
// The last source pixel a target pixel shows something of.
int LastSource(int step) { return Source(step) + (Next(step) > 0 ? 1 : 0); }

// The first step whose source pixel (or, with `last`, last source pixel) is at least `source`;
// the steps rise.
int FirstAt(const int* steps, int size, int source, bool last) {
  int first = 0;
  int count = size;
  while (count > 0) {
    const int half = count / 2;
    const int step = steps[first + half];
    if ((last ? LastSource(step) : Source(step)) < source) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return first;
}

// a and b mixed, byte by byte, with `share` 256ths (1 to 255) of b.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t share) {
  const std::uint32_t keep = 256 - share;
  // Each byte in a lane of 16 bits, rounded to the nearest.
  constexpr std::uint32_t kHalf = 0x00800080u;
  const std::uint32_t even =
      (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * share + kHalf) >> 8) & 0x00FF00FFu;
  const std::uint32_t odd =
      (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * share + kHalf) & 0xFF00FF00u;
  return even | odd;
}

std::uint32_t* Row(std::uint32_t* pixels, int pitch, int row) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixels) +
                                          static_cast<std::ptrdiff_t>(row) * pitch);
}

// The steps of a side of `sourceSize` pixels scaled to `targetSize` (at least as many, else each
// target pixel shows the source pixel it starts in): each target pixel covers sourceSize /
// targetSize of a source pixel. `blends` is set when a step blends two source pixels.
std::unique_ptr<int[]> Steps(int sourceSize, int targetSize, bool& blends) {
  const int n = std::max(0, targetSize);
  std::unique_ptr<int[]> steps(new int[static_cast<std::size_t>(n)]());
  const int s = std::clamp(sourceSize, 0, n);
  blends = false;
  // Target pixel t starts `offset` n-ths of a source pixel into source pixel `source` and spans s
  // n-ths; as s is at most n, the next one starts in the same source pixel or the next. Where the
  // source is larger, its pixels beyond the target's count are left out.
  int source = 0;
  int offset = 0;
  for (int t = 0; t < n && s > 0; ++t) {
    const int over = offset + s - n;
    const int next = over > 0 ? static_cast<int>((std::int64_t{over} * kShares + s / 2) / s) : 0;
    blends = blends || (next > 0 && next < kShares);
    steps[static_cast<std::size_t>(t)] =
        next >= kShares ? (source + 1) * kShares : source * kShares + next;
    offset += s;
    if (offset >= n) {
      offset -= n;
      ++source;
    }
  }
  return steps;
}

}  // namespace

void SharpScaling::Resize(int sourceWidth, int sourceHeight, int width, int height) {
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  bool blendsAcross = false;
  bool blendsDown = false;
  columns_ = Steps(sourceWidth, width_, blendsAcross);
  rows_ = Steps(sourceHeight, height_, blendsDown);
  wholeAcross_ = !blendsAcross;
  whole_ = !blendsAcross && !blendsDown;
  scaledRows_.reset(new std::uint32_t[2 * static_cast<std::size_t>(width_)]);
}

PageArea SharpScaling::Target(const PageArea& area) const {
  const int left = std::max(0, area.x);
  const int top = std::max(0, area.y);
  const int right = std::min(sourceWidth_, area.x + area.width);
  const int bottom = std::min(sourceHeight_, area.y + area.height);
  if (left >= right || top >= bottom) return PageArea{};
  const int x0 = FirstAt(columns_.get(), width_, left, true);
  const int x1 = FirstAt(columns_.get(), width_, right, false);
  const int y0 = FirstAt(rows_.get(), height_, top, true);
  const int y1 = FirstAt(rows_.get(), height_, bottom, false);
  if (x0 >= x1 || y0 >= y1) return PageArea{};
  return PageArea{x0, y0, x1 - x0, y1 - y0};
}

void SharpScaling::ScaleRow(const std::uint32_t* row, int x0, int x1, std::uint32_t* to) const {
  const int* step = columns_.get() + x0;
  if (wholeAcross_) {
    for (int x = x0; x < x1; ++x, ++step, ++to) *to = row[Source(*step)];
    return;
  }
  for (int x = x0; x < x1; ++x, ++step, ++to) {
    // Most neighbours have one colour (the background's): one test for both kinds of step.
    const std::uint32_t a = row[Source(*step)];
    const std::uint32_t b = row[LastSource(*step)];
    *to = a == b ? a : Blend(a, b, static_cast<std::uint32_t>(Next(*step)));
  }
}

PageArea SharpScaling::Draw(const std::uint32_t* source, int sourcePitch, const PageArea& area,
                            std::uint32_t* target, int targetPitch) {
  const PageArea drawn = Target(area);
  if (!drawn.Empty()) DrawTarget(source, sourcePitch, drawn, target, targetPitch);
  return drawn;
}

void SharpScaling::DrawWhole(const std::uint32_t* source, int sourcePitch, std::uint32_t* target,
                             int targetPitch) {
  if (width_ > 0 && height_ > 0 && sourceWidth_ > 0 && sourceHeight_ > 0) {
    DrawTarget(source, sourcePitch, PageArea{0, 0, width_, height_}, target, targetPitch);
  }
}

void SharpScaling::DrawTarget(const std::uint32_t* source, int sourcePitch, const PageArea& drawn,
                              std::uint32_t* target, int targetPitch) {
  const int x0 = drawn.x;
  const int x1 = drawn.x + drawn.width;
  const std::size_t bytes = static_cast<std::size_t>(drawn.width) * sizeof(std::uint32_t);
  const auto sourceRow = [&](int row) {
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(source) +
                                                  static_cast<std::ptrdiff_t>(row) * sourcePitch);
  };
  // The two source rows last scaled across (-1: none yet), each in its half of scaledRows_; the
  // rows come in order, so the one with the lower number is the one to give up.
  int held[2] = {-1, -1};
  const auto scaled = [&](int row) -> const std::uint32_t* {
    const int slot = row == held[0] ? 0 : row == held[1] ? 1 : held[0] < held[1] ? 0 : 1;
    std::uint32_t* pixels = scaledRows_.get() + static_cast<std::ptrdiff_t>(slot) * width_;
    if (held[slot] != row) {
      ScaleRow(sourceRow(row), x0, x1, pixels);
      held[slot] = row;
    }
    return pixels;
  };
  for (int y = drawn.y; y < drawn.y + drawn.height; ++y) {
    std::uint32_t* to = Row(target, targetPitch, y - drawn.y);
    const int step = rows_[y];
    if (Next(step) == 0) {
      std::memcpy(to, scaled(Source(step)), bytes);
      continue;
    }
    const std::uint32_t* a = scaled(Source(step));
    const std::uint32_t* b = scaled(Source(step) + 1);
    const auto share = static_cast<std::uint32_t>(Next(step));
    // Rows mostly agree: eight pixels at a time are copied while they do.
    constexpr int kBlock = 8;
    int x = 0;
    for (; x + kBlock <= drawn.width; x += kBlock) {
      if (std::memcmp(a + x, b + x, kBlock * sizeof(std::uint32_t)) == 0) {
        std::memcpy(to + x, a + x, kBlock * sizeof(std::uint32_t));
        continue;
      }
      for (int i = x; i < x + kBlock; ++i) to[i] = a[i] == b[i] ? a[i] : Blend(a[i], b[i], share);
    }
    for (; x < drawn.width; ++x) to[x] = a[x] == b[x] ? a[x] : Blend(a[x], b[x], share);
  }
}
