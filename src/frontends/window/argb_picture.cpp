// Indexed pictures as the window's ARGB pixels.
#include "frontends/window/argb_picture.h"

#include <cstddef>
#include <cstdint>

// Packs palette colours into opaque 32-bit pixels and hands them to the shared area conversion;
// the whole-picture form is an area starting at 0, 0.
PixelColours ArgbColours(const IndexedPicture& picture) {
  PixelColours colours;
  colours.fill(0xFF000000u);
  for (int i = 0; i < picture.colours && i < 16; ++i) {
    const Rgb& c = picture.palette[i];
    // Red 0x12, green 0x34 and blue 0x56 pack to 0xFF123456.
    colours[static_cast<std::size_t>(i)] =
        0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
  }
  return colours;
}

void IndexedToArgb(const IndexedPicture& picture, void* rows, int pitch) {
  IndexedAreaToArgb(picture, PageArea{0, 0, picture.width, picture.height}, rows, pitch);
}

void IndexedAreaToArgb(const IndexedPicture& picture, const PageArea& area, void* rows, int pitch) {
  IndexedAreaToPixels(picture, area, ArgbColours(picture), rows, pitch);
}
