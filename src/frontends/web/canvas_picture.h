// The picture for the page's canvas: the emulated screen in RGBA, at the mode's own size, or
// smaller where the canvas is smaller, without losing a line.
#pragma once

#include <cstdint>

#include "pc/adapter.h"

struct CanvasSize {
  int width;
  int height;
};

// The size the picture is converted at for a canvas of `target` device pixels: the picture's own
// size in each direction that fits, the canvas's in a direction that does not.
CanvasSize CanvasPictureSize(const IndexedPicture& picture, CanvasSize target);

// Writes the picture as RGBA (opaque) at CanvasPictureSize(picture, target) into `rgba`, which
// holds 4 bytes for each of its pixels. Scaled down, each canvas pixel shows a lit pixel (a colour
// other than 0) of those it covers when there is one, so that no line vanishes.
CanvasSize ConvertForCanvas(const IndexedPicture& picture, CanvasSize target, std::uint8_t* rgba);
