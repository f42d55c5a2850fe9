// A page's rectangle to ARGB pixels.
#include "frontends/window/window_picture_area.h"

#include <cstddef>

// Turns the palette into a table of 16 opaque ARGB values and looks up each pixel of the area in
// it, stepping the source by the page's width and the destination by `pitch` bytes.
void PageAreaToArgb(const std::uint8_t* page, int pageWidth, const PageArea& area,
                    const std::array<Rgb, 16>& palette, void* rows, int pitch) {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb& c = palette[i];
    colours[i] = 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
  }
  const std::uint8_t* from =
      page + static_cast<std::ptrdiff_t>(area.y) * pageWidth + static_cast<std::ptrdiff_t>(area.x);
  auto* row = static_cast<std::uint8_t*>(rows);
  for (int y = 0; y < area.height; ++y) {
    auto* to = reinterpret_cast<std::uint32_t*>(row);
    // The mask keeps the index below 16, whatever the page byte holds.
    for (int x = 0; x < area.width; ++x) to[x] = colours[from[x] & 0x0F];
    from += pageWidth;
    row += pitch;
  }
}
