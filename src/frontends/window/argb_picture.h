// An indexed picture turned into 32-bit ARGB pixels through its palette, as a window's texture
// takes it (shrunk, where the window is small, by ShrunkPicture with ArgbColours).
#pragma once

#include "pc/picture.h"
#include "present/shrunk_picture.h"

// The picture's colours as opaque ARGB pixels (0xAARRGGBB in native byte order), as a window's
// texture takes them; colour numbers without a colour in the palette are black.
PixelColours ArgbColours(const IndexedPicture& picture);

// Writes the picture's opaque ARGB pixels (0xAARRGGBB in native byte order) into `rows`, each
// row `pitch` bytes after the one before. Only the low four bits of a colour number count;
// colour numbers without a colour in the palette are black.
void IndexedToArgb(const IndexedPicture& picture, void* rows, int pitch);
// The same for a rectangle of the picture: `rows` starts at the area's top left pixel.
void IndexedAreaToArgb(const IndexedPicture& picture, const PageArea& area, void* rows, int pitch);
