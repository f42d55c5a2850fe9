// The window's picture: a page's colour numbers turned into 32-bit ARGB pixels through the
// adapter's palette, as a window's texture takes it, and the 4:3 area of a window it fills.
#pragma once

#include <array>
#include <cstdint>

#include "pc/adapter.h"

// Writes width x height opaque ARGB pixels (0xAARRGGBB in native byte order) into `rows`, each
// row `pitch` bytes after the one before. Only the low four bits of a colour number count.
void IndexedToArgb(const std::uint8_t* pixels, int width, int height,
                   const std::array<Rgb, 16>& palette, void* rows, int pitch);

struct PictureArea {
  int x, y, width, height;
};

// The largest 4:3 area that fits a window of that size, centred: the screen the picture fills.
PictureArea FourByThreeArea(int width, int height);
