// Conversion of the emulated screen for the canvas.
#include "frontends/web/canvas_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The first source pixel of the span that canvas pixel `i` of `out` covers, of `in` in all.
int SpanStart(int i, int in, int out) {
  return static_cast<int>(static_cast<long long>(i) * in / out);
}

}  // namespace

CanvasSize CanvasPictureSize(const IndexedPicture& picture, CanvasSize target) {
  return CanvasSize{std::clamp(target.width, 1, picture.width),
                    std::clamp(target.height, 1, picture.height)};
}

CanvasSize ConvertForCanvas(const IndexedPicture& picture, CanvasSize target, std::uint8_t* rgba) {
  const CanvasSize size = CanvasPictureSize(picture, target);
  std::array<std::array<std::uint8_t, 4>, 256> colours;
  colours.fill({0, 0, 0, 0xFF});
  for (int i = 0; i < picture.colours; ++i) {
    const Rgb& c = picture.palette[i];
    colours[static_cast<std::size_t>(i)] = {c.r, c.g, c.b, 0xFF};
  }
  if (size.width == picture.width && size.height == picture.height) {
    const int count = picture.width * picture.height;
    for (int i = 0; i < count; ++i) std::memcpy(rgba + 4 * i, colours[picture.pixels[i]].data(), 4);
    return size;
  }
  for (int y = 0; y < size.height; ++y) {
    const int top = SpanStart(y, picture.height, size.height);
    const int bottom = std::max(top + 1, SpanStart(y + 1, picture.height, size.height));
    for (int x = 0; x < size.width; ++x) {
      const int left = SpanStart(x, picture.width, size.width);
      const int right = std::max(left + 1, SpanStart(x + 1, picture.width, size.width));
      std::uint8_t shown = 0;
      for (int sy = top; sy < bottom && shown == 0; ++sy) {
        const std::uint8_t* row = picture.pixels + static_cast<std::ptrdiff_t>(sy) * picture.width;
        for (int sx = left; sx < right; ++sx) {
          if (row[sx] != 0) {
            shown = row[sx];
            break;
          }
        }
      }
      std::memcpy(rgba + 4 * (y * size.width + x), colours[shown].data(), 4);
    }
  }
  return size;
}
