// Pictures of the emulated screen: colour numbers row by row, and the colours they stand for.
#pragma once

#include <cstdint>

// A rectangle of a page's pixels; empty when its width or height is 0.
struct PageArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const PageArea&, const PageArea&) = default;
};

// The smallest rectangle that holds both.
inline PageArea Union(const PageArea& a, const PageArea& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int x = a.x < b.x ? a.x : b.x;
  const int y = a.y < b.y ? a.y : b.y;
  const int right = a.x + a.width > b.x + b.width ? a.x + a.width : b.x + b.width;
  const int bottom = a.y + a.height > b.y + b.height ? a.y + a.height : b.y + b.height;
  return PageArea{x, y, right - x, bottom - y};
}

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
