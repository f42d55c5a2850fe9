// A rectangle of a page turned into the window's ARGB pixels: what the window converts of a shown
// page that changed in part.
#pragma once

#include <array>
#include <cstdint>

#include "pc/adapter.h"

// Writes the area's opaque ARGB pixels (0xAARRGGBB in native byte order) of a page `pageWidth`
// pixels wide into `rows`, which starts at the area's top left pixel, each row `pitch` bytes
// after the one before. Only the low four bits of a colour number count.
void PageAreaToArgb(const std::uint8_t* page, int pageWidth, const PageArea& area,
                    const std::array<Rgb, 16>& palette, void* rows, int pitch);
