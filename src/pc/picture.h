// A picture of the emulated screen: colour numbers row by row and the colours they show.
#pragma once

#include <cstdint>

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct IndexedPicture {
  const std::uint8_t* pixels;  // width x height colour numbers, row by row from the top
  int width;
  int height;
  const Rgb* palette;
  int colours;
};
