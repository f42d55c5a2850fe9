// Indexed pictures to ARGB pixels, and their place in a window.
#include "frontends/window/window_picture.h"

#include <cstddef>

void IndexedToArgb(const std::uint8_t* pixels, int width, int height,
                   const std::array<Rgb, 16>& palette, void* rows, int pitch) {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb& c = palette[i];
    colours[i] = 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
  }
  auto* row = static_cast<std::uint8_t*>(rows);
  for (int y = 0; y < height; ++y) {
    auto* to = reinterpret_cast<std::uint32_t*>(row);
    for (int x = 0; x < width; ++x) to[x] = colours[pixels[x] & 0x0F];
    pixels += width;
    row += pitch;
  }
}

PictureArea FourByThreeArea(int width, int height) {
  PictureArea area{0, 0, width, height};
  if (width * 3 > height * 4) {
    area.width = height * 4 / 3;
    area.x = (width - area.width) / 2;
  } else {
    area.height = width * 3 / 4;
    area.y = (height - area.height) / 2;
  }
  return area;
}
