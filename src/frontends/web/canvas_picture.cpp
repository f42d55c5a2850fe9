// Conversion of the emulated screen for the canvas.
#include "frontends/web/canvas_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// Turns an indexed picture into RGBA in up to two stages: ShrunkPicture maps it through the
// palette at no more than its own size, then SharpScaling enlarges that to the canvas, unless
// Whole() lets the first stage's pixels stand as the result. CanvasPicture remembers the sizes
// both stages were laid out for. The clamps need a picture of at least 1 x 1.
CanvasSize CanvasPictureSize(const IndexedPicture& picture, CanvasSize target) {
  return CanvasSize{std::clamp(target.width, 1, picture.width),
                    std::clamp(target.height, 1, picture.height)};
}

PixelColours RgbaColours(const IndexedPicture& picture) {
  PixelColours colours;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb c = static_cast<int>(i) < picture.colours ? picture.palette[i] : Rgb{0, 0, 0};
    const std::uint8_t bytes[4] = {c.r, c.g, c.b, 0xFF};
    // Copied byte by byte so that red comes first in memory whatever the machine's byte order.
    std::memcpy(&colours[i], bytes, sizeof bytes);
  }
  return colours;
}

CanvasSize CanvasPicture::Convert(const IndexedPicture& picture, CanvasSize target,
                                  std::vector<std::uint8_t>& rgba) {
  const CanvasSize size = CanvasPictureSize(picture, target);
  // Differs from the target only where that is below 1, which becomes 1.
  const CanvasSize shown{std::max(target.width, size.width), std::max(target.height, size.height)};
  if (picture.width != pageWidth_ || picture.height != pageHeight_ ||
      size.width != shrunk_.Width() || size.height != shrunk_.Height() ||
      shown.width != target_.width || shown.height != target_.height) {
    shrunk_.Resize(picture.width, picture.height, size.width, size.height);
    sharp_.Resize(size.width, size.height, shown.width, shown.height);
    pageWidth_ = picture.width;
    pageHeight_ = picture.height;
    target_ = shown;
  }
  const bool whole = sharp_.Whole();
  const CanvasSize made = whole ? size : shown;
  // The pixels made, and after them, where they are scaled sharply, the page's pixels.
  const std::size_t bytes =
      static_cast<std::size_t>(made.width) * static_cast<std::size_t>(made.height) * 4;
  const std::size_t pageBytes =
      whole ? 0 : static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
  // The buffer only grows, so `page` must be taken after this. A 640 x 200 picture sharply scaled
  // to 1000 x 300 needs 1,200,000 + 512,000 bytes.
  if (rgba.size() < bytes + pageBytes) rgba = std::vector<std::uint8_t>(bytes + pageBytes);
  std::uint8_t* page = rgba.data() + (whole ? 0 : bytes);
  shrunk_.Convert(picture, RgbaColours(picture), page, size.width * 4);
  if (!whole) {
    sharp_.DrawWhole(reinterpret_cast<const std::uint32_t*>(page), size.width * 4,
                     reinterpret_cast<std::uint32_t*>(rgba.data()), shown.width * 4);
  }
  return made;
}
