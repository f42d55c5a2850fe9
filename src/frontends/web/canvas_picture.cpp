// Conversion of the emulated screen for the canvas.
#include "frontends/web/canvas_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// Clamps the canvas's size to the picture's, each direction by itself, then shrinks the picture to
// it through a table of ready-made pixels. A 640 by 350 picture on an 800 by 300 canvas comes out
// at 640 by 300, and a canvas size of 0 counts as 1.
CanvasSize CanvasPictureSize(const IndexedPicture& picture, CanvasSize target) {
  return CanvasSize{std::clamp(target.width, 1, picture.width),
                    std::clamp(target.height, 1, picture.height)};
}

PixelColours RgbaColours(const IndexedPicture& picture) {
  PixelColours colours;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb c = static_cast<int>(i) < picture.colours ? picture.palette[i] : Rgb{0, 0, 0};
    const std::uint8_t bytes[4] = {c.r, c.g, c.b, 0xFF};
    // Copied as bytes, so red comes first in memory whatever the machine's byte order.
    std::memcpy(&colours[i], bytes, sizeof bytes);
  }
  return colours;
}

CanvasSize CanvasPicture::Convert(const IndexedPicture& picture, CanvasSize target,
                                  std::uint8_t* rgba) {
  const CanvasSize size = CanvasPictureSize(picture, target);
  // Both sizes count: another page size needs a new Resize even when the output size stays.
  if (picture.width != pageWidth_ || picture.height != pageHeight_ ||
      size.width != shrunk_.Width() || size.height != shrunk_.Height()) {
    shrunk_.Resize(picture.width, picture.height, size.width, size.height);
    pageWidth_ = picture.width;
    pageHeight_ = picture.height;
  }
  shrunk_.Convert(picture, RgbaColours(picture), rgba, size.width * 4);
  return size;
}
