// The picture for the page's canvas: the emulated screen in RGBA, at the mode's own size where the
// canvas is a whole multiple of it (the canvas scales it up by the nearest pixel), smaller where
// the canvas is smaller, without losing a line, and at another size scaled sharply to the canvas's
// own size.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/picture.h"
#include "present/sharp_scaling.h"
#include "present/shrunk_picture.h"

struct CanvasSize {
  int width;
  int height;
};

// The size of the page's pixels for a canvas of `target` device pixels: the picture's own size in
// each direction that fits, the canvas's in a direction that does not.
CanvasSize CanvasPictureSize(const IndexedPicture& picture, CanvasSize target);

// The picture's colours as the canvas's opaque RGBA pixels (the bytes red, green, blue, 255);
// colour numbers without a colour in the palette are black.
PixelColours RgbaColours(const IndexedPicture& picture);

class CanvasPicture {
 public:
  // Writes the picture as RGBA at the start of `rgba` (made large enough) and returns its size: the
  // page's pixels at CanvasPictureSize(picture, target) where the target is a whole multiple of
  // that on both sides, else those pixels scaled sharply to the target's size. Scaled down, each
  // canvas pixel shows the first lit colour, in the order of kColourPrecedence, of the pixels it
  // covers, as the window does, so that no line vanishes. Allocates only when a size changes.
  CanvasSize Convert(const IndexedPicture& picture, CanvasSize target,
                     std::vector<std::uint8_t>& rgba);

 private:
  ShrunkPicture shrunk_;
  SharpScaling sharp_;
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  CanvasSize target_{0, 0};
};
