// An indexed picture (colour numbers 0 to 15, row by row) turned into 32-bit ARGB pixels through
// the adapter's palette, as a window's texture takes it.
#pragma once

#include <array>
#include <cstdint>

#include "device/adapter.h"

// Writes width x height opaque ARGB pixels (0xAARRGGBB in native byte order) into `rows`, each
// row `pitch` bytes after the one before. Only the low four bits of a colour number count.
void IndexedToArgb(const std::uint8_t* pixels, int width, int height,
                   const std::array<Rgb, 16>& palette, void* rows, int pitch);
