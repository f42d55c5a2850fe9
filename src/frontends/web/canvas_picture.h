// The picture for the page's canvas: the emulated screen in RGBA, at the mode's own size, or
// smaller where the canvas is smaller, without losing a line.
#pragma once

#include <cstdint>

#include "pc/picture.h"
#include "present/shrunk_picture.h"

struct CanvasSize {
  int width;
  int height;
};

// The size the picture is converted at for a canvas of `target` device pixels: the picture's own
// size in each direction that fits, the canvas's in a direction that does not.
CanvasSize CanvasPictureSize(const IndexedPicture& picture, CanvasSize target);

// The picture's colours as the canvas's opaque RGBA pixels (the bytes red, green, blue, 255);
// colour numbers without a colour in the palette are black.
PixelColours RgbaColours(const IndexedPicture& picture);

class CanvasPicture {
 public:
  // Writes the picture as RGBA at CanvasPictureSize(picture, target) into `rgba`, which holds 4
  // bytes for each of its pixels, and returns that size. Scaled down, each canvas pixel shows
  // the first lit colour, in the order of kColourPrecedence, of the pixels it covers, as the
  // window does, so that no line vanishes. Allocates only when a size changes.
  CanvasSize Convert(const IndexedPicture& picture, CanvasSize target, std::uint8_t* rgba);

 private:
  ShrunkPicture shrunk_;
  int pageWidth_ = 0;
  int pageHeight_ = 0;
};
