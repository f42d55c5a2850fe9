// Pictures scaled up sharply: whole multiples by blocks, other sizes by each pixel's share.
#include "present/sharp_scaling.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The last source pixel a target pixel shows something of.
int LastSource(const SharpStep& step) { return step.source + (step.next > 0 ? 1 : 0); }

// The target pixels [first, last) that show something of the source pixels [begin, end).
void TargetRun(const std::vector<SharpStep>& steps, int begin, int end, int& first, int& last) {
  first = static_cast<int>(
      std::partition_point(steps.begin(), steps.end(),
                           [begin](const SharpStep& step) { return LastSource(step) < begin; }) -
      steps.begin());
  last = static_cast<int>(
      std::partition_point(steps.begin(), steps.end(),
                           [end](const SharpStep& step) { return step.source < end; }) -
      steps.begin());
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

}  // namespace

std::vector<SharpStep> SharpSteps(int sourceSize, int targetSize) {
  std::vector<SharpStep> steps(static_cast<std::size_t>(std::max(0, targetSize)), SharpStep{0, 0});
  if (targetSize <= 0 || sourceSize <= 0) return steps;
  const auto s = static_cast<std::int64_t>(sourceSize);
  const auto n = static_cast<std::int64_t>(targetSize);
  for (std::int64_t t = 0; t < n; ++t) {
    SharpStep& step = steps[static_cast<std::size_t>(t)];
    if (n < s) {
      step.source = static_cast<int>(std::min(s - 1, (2 * t + 1) * s / (2 * n)));
      continue;
    }
    // In n-ths of a source pixel, target pixel t spans [t * s, t * s + s), and the source pixel
    // it starts in ends at `edge`.
    const std::int64_t start = t * s;
    const std::int64_t source = start / n;
    const std::int64_t edge = (source + 1) * n;
    const std::int64_t over = start + s - edge;
    const std::int64_t next = over > 0 ? (over * 256 + s / 2) / s : 0;
    step.source = static_cast<int>(next >= 256 ? source + 1 : source);
    step.next = static_cast<int>(next >= 256 ? 0 : next);
  }
  return steps;
}

void SharpScaling::Resize(int sourceWidth, int sourceHeight, int width, int height) {
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  columns_ = SharpSteps(sourceWidth, width);
  rows_ = SharpSteps(sourceHeight, height);
  const auto blends = [](const SharpStep& step) { return step.next > 0; };
  wholeAcross_ = std::none_of(columns_.begin(), columns_.end(), blends);
  whole_ = wholeAcross_ && std::none_of(rows_.begin(), rows_.end(), blends);
  upper_.assign(columns_.size(), 0);
  lower_.assign(columns_.size(), 0);
}

PageArea SharpScaling::Target(const PageArea& area) const {
  const int left = std::max(0, area.x);
  const int top = std::max(0, area.y);
  const int right = std::min(sourceWidth_, area.x + area.width);
  const int bottom = std::min(sourceHeight_, area.y + area.height);
  if (left >= right || top >= bottom) return PageArea{};
  int x0 = 0;
  int x1 = 0;
  int y0 = 0;
  int y1 = 0;
  TargetRun(columns_, left, right, x0, x1);
  TargetRun(rows_, top, bottom, y0, y1);
  if (x0 >= x1 || y0 >= y1) return PageArea{};
  return PageArea{x0, y0, x1 - x0, y1 - y0};
}

void SharpScaling::ScaleRow(const std::uint32_t* row, int x0, int x1, std::uint32_t* to) const {
  const SharpStep* step = columns_.data() + x0;
  if (wholeAcross_) {
    for (int x = x0; x < x1; ++x, ++step, ++to) *to = row[step->source];
    return;
  }
  for (int x = x0; x < x1; ++x, ++step, ++to) {
    // Most neighbours have one colour (the background's): one test for both kinds of step.
    const std::uint32_t a = row[step->source];
    const std::uint32_t b = row[step->source + (step->next != 0 ? 1 : 0)];
    *to = a == b ? a : Blend(a, b, static_cast<std::uint32_t>(step->next));
  }
}

PageArea SharpScaling::Draw(const std::uint32_t* source, int sourcePitch, const PageArea& area,
                            std::uint32_t* target, int targetPitch) {
  const PageArea drawn = Target(area);
  if (drawn.Empty()) return drawn;
  const int x0 = drawn.x;
  const int x1 = drawn.x + drawn.width;
  const std::size_t bytes = static_cast<std::size_t>(drawn.width) * sizeof(std::uint32_t);
  const auto sourceRow = [&](int row) {
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(source) +
                                                  static_cast<std::ptrdiff_t>(row) * sourcePitch);
  };
  // The source rows scaled across into upper_ and lower_ (-1: none yet); the rows come in order.
  int upperRow = -1;
  int lowerRow = -1;
  const auto scaled = [&](int row) -> const std::uint32_t* {
    if (row == upperRow) return upper_.data();
    if (row == lowerRow) return lower_.data();
    if (upperRow > lowerRow) {
      upper_.swap(lower_);
      std::swap(upperRow, lowerRow);
    }
    ScaleRow(sourceRow(row), x0, x1, upper_.data());
    upperRow = row;
    return upper_.data();
  };
  for (int y = drawn.y; y < drawn.y + drawn.height; ++y) {
    std::uint32_t* to = Row(target, targetPitch, y - drawn.y);
    const SharpStep& step = rows_[static_cast<std::size_t>(y)];
    if (step.next == 0) {
      std::memcpy(to, scaled(step.source), bytes);
      continue;
    }
    const std::uint32_t* a = scaled(step.source);
    const std::uint32_t* b = scaled(step.source + 1);
    const auto share = static_cast<std::uint32_t>(step.next);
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
  return drawn;
}
