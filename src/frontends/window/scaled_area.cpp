// Scaling a picture's changed part by the nearest pixel.
#include "frontends/window/scaled_area.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The source pixel of each target pixel along one side, as SDL steps through it: in 16.16 fixed
// point, from the middle of the first step, a step of the source's size over the target's.
void Steps(int sourceSize, int targetSize, std::vector<int>& steps) {
  steps.assign(static_cast<std::size_t>(std::max(0, targetSize)), 0);
  if (targetSize <= 0 || sourceSize <= 0) return;
  const std::uint64_t step =
      (static_cast<std::uint64_t>(sourceSize) << 16) / static_cast<std::uint64_t>(targetSize);
  std::uint64_t position = step / 2;
  for (int& source : steps) {
    source = std::min(sourceSize - 1, static_cast<int>(position >> 16));
    position += step;
  }
}

// The target pixels [first, last) whose source pixels lie in [begin, end); the steps rise.
void TargetRun(const std::vector<int>& steps, int begin, int end, int& first, int& last) {
  first = static_cast<int>(std::lower_bound(steps.begin(), steps.end(), begin) - steps.begin());
  last = static_cast<int>(std::lower_bound(steps.begin(), steps.end(), end) - steps.begin());
}

std::uint32_t* TargetRow(std::uint32_t* pixels, int pitch, int row) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixels) +
                                          static_cast<std::ptrdiff_t>(row) * pitch);
}

}  // namespace

void ScaledArea::Resize(int sourceWidth, int sourceHeight, int width, int height) {
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  Steps(sourceWidth, width, columns_);
  Steps(sourceHeight, height, rows_);
}

PageArea ScaledArea::Draw(const std::uint32_t* source, int sourcePitch, const PageArea& area,
                          std::uint32_t* target, int targetPitch) const {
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
  const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* to = TargetRow(target, targetPitch, y);
    const auto sourceRow = static_cast<std::size_t>(y);
    if (y > y0 && rows_[sourceRow] == rows_[sourceRow - 1]) {
      // The same source row as the target row above: a copy of what was drawn there.
      std::memcpy(to + x0, TargetRow(target, targetPitch, y - 1) + x0, bytes);
      continue;
    }
    const std::uint32_t* from = reinterpret_cast<const std::uint32_t*>(
        reinterpret_cast<const unsigned char*>(source) +
        static_cast<std::ptrdiff_t>(rows_[sourceRow]) * sourcePitch);
    for (int x = x0; x < x1; ++x) to[x] = from[columns_[static_cast<std::size_t>(x)]];
  }
  return PageArea{x0, y0, x1 - x0, y1 - y0};
}
