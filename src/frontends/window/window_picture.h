// The window's picture: an indexed picture turned into 32-bit ARGB pixels through its palette,
// as a window's texture takes it, and the 4:3 area of a window it fills.
#pragma once

#include "pc/picture.h"

// Writes the picture's opaque ARGB pixels (0xAARRGGBB in native byte order) into `rows`, each
// row `pitch` bytes after the one before. Only the low four bits of a colour number count;
// colour numbers without a colour in the palette are black.
void IndexedToArgb(const IndexedPicture& picture, void* rows, int pitch);

struct PictureArea {
  int x, y, width, height;
};

// The largest 4:3 area that fits a window of that size, centred: the screen the picture fills.
PictureArea FourByThreeArea(int width, int height);
