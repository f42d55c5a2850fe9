// Pictures scaled sharply for the tests that compare screens with them.
#include "support/sharp_picture.h"

#include <algorithm>
#include <cstdint>

#include "present/sharp_scaling.h"

// Packs each colour into a 32-bit number, lets SharpScaling enlarge the whole picture, and unpacks
// the result into a new RgbPicture. ColoursOf and Among let a test tell a picture's own colours
// from blends.
RgbPicture SharplyScaled(const RgbPicture& picture, int width, int height) {
  std::vector<std::uint32_t> from;
  from.reserve(picture.pixels.size());
  for (const Rgb c : picture.pixels) {
    // Red goes highest: r 0x12, g 0x34, b 0x56 become 0x123456. The unpacking below must use the
    // same order.
    from.push_back(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b);
  }
  SharpScaling sharp;
  sharp.Resize(picture.width, picture.height, width, height);
  std::vector<std::uint32_t> to(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // Row lengths are in bytes, four per pixel: 640 pixels make 2560.
  sharp.Draw(from.data(), picture.width * 4, PageArea{0, 0, picture.width, picture.height},
             to.data(), width * 4);
  RgbPicture scaled{width, height, {}};
  scaled.pixels.reserve(to.size());
  for (const std::uint32_t p : to) {
    scaled.pixels.push_back(Rgb{static_cast<std::uint8_t>(p >> 16),
                                static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
  }
  return scaled;
}

std::vector<Rgb> ColoursOf(const RgbPicture& picture) {
  std::vector<Rgb> colours;
  for (const Rgb c : picture.pixels) {
    // Colours stay in order of first appearance.
    if (!Among(colours, c)) colours.push_back(c);
  }
  return colours;
}

bool Among(const std::vector<Rgb>& colours, Rgb colour) {
  return std::find(colours.begin(), colours.end(), colour) != colours.end();
}
