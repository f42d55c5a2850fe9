// Conversion of the emulated screen for the canvas.
#include "frontends/web/canvas_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

CanvasSize CanvasPictureSize(const IndexedPicture& picture, CanvasSize target) {
  return CanvasSize{std::clamp(target.width, 1, picture.width),
                    std::clamp(target.height, 1, picture.height)};
}

PixelColours RgbaColours(const IndexedPicture& picture) {
  PixelColours colours;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb c = static_cast<int>(i) < picture.colours ? picture.palette[i] : Rgb{0, 0, 0};
    const std::uint8_t bytes[4] = {c.r, c.g, c.b, 0xFF};
    std::memcpy(&colours[i], bytes, sizeof bytes);
  }
  return colours;
}

CanvasSize CanvasPicture::Convert(const IndexedPicture& picture, CanvasSize target,
                                  std::vector<std::uint8_t>& rgba) {
  const CanvasSize size = CanvasPictureSize(picture, target);
  const CanvasSize shown{std::max(target.width, size.width), std::max(target.height, size.height)};
  if (picture.width != pageWidth_ || picture.height != pageHeight_ ||
      size.width != shrunk_.Width() || size.height != shrunk_.Height() ||
      shown.width != target_.width || shown.height != target_.height) {
    shrunk_.Resize(picture.width, picture.height, size.width, size.height);
    sharp_.Resize(size.width, size.height, shown.width, shown.height);
    pixels_.assign(
        sharp_.Whole() ? 0 : static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height),
        0);
    pageWidth_ = picture.width;
    pageHeight_ = picture.height;
    target_ = shown;
  }
  const CanvasSize made = sharp_.Whole() ? size : shown;
  const std::size_t bytes =
      static_cast<std::size_t>(made.width) * static_cast<std::size_t>(made.height) * 4;
  if (rgba.size() < bytes) rgba.resize(bytes);
  if (sharp_.Whole()) {
    shrunk_.Convert(picture, RgbaColours(picture), rgba.data(), size.width * 4);
    return size;
  }
  shrunk_.Convert(picture, RgbaColours(picture), pixels_.data(), size.width * 4);
  sharp_.Draw(pixels_.data(), size.width * 4, PageArea{0, 0, size.width, size.height},
              reinterpret_cast<std::uint32_t*>(rgba.data()), shown.width * 4);
  return shown;
}
