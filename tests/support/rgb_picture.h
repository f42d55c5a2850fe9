// A picture of RGB colours, row by row from the top: what a PNG, a GIF frame or a screenshot of
// the window is read into.
#pragma once

#include <cstddef>
#include <vector>

#include "pc/picture.h"

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  Rgb At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  friend bool operator==(const RgbPicture&, const RgbPicture&) = default;
};

inline bool Lit(Rgb colour) { return colour.r != 0 || colour.g != 0 || colour.b != 0; }
