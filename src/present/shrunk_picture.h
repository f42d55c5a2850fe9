// An indexed picture as the 32-bit pixels of a screen (a window's texture, a web page's canvas),
// each colour number through a table of 16: whole, a rectangle of it, or shrunk for a smaller
// screen area without losing a line.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/picture.h"

// The pixel of each colour number, as the screen stores it. Only a colour number's low four
// bits count.
using PixelColours = std::array<std::uint32_t, 16>;

// Writes the pixels of the picture's rectangle into `rows`, which starts at the area's top left
// pixel, each row `pitch` bytes after the one before.
void IndexedAreaToPixels(const IndexedPicture& picture, const PageArea& area,
                         const PixelColours& colours, void* rows, int pitch);

// Pages of one size as the pixels of a screen area of another. Where the area is narrower (or
// lower) than the page, so are the pixels, and each of them stands for the block of page pixels
// it covers: it shows the block's first lit colour in the order of kColourPrecedence, so that no
// line one pixel thin vanishes. Where the area is as large or larger, the page's own pixels are
// kept, for the screen to scale up sharp.
class ShrunkPicture {
 public:
  // Lays out the blocks; allocates, so call it only when a size changes.
  void Resize(int pageWidth, int pageHeight, int areaWidth, int areaHeight);
  // The size of the pixels made.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Writes the pixels for the picture, of the size laid out, as IndexedAreaToPixels does.
  void Convert(const IndexedPicture& picture, const PixelColours& colours, void* rows, int pitch);

 private:
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<int> columnOf_;  // the column made of each page column
  std::vector<int> rowStart_;  // the first page row of each row made, and the page's height
  // The set of colour ranks (kColourRank) in each block of the row being made.
  std::vector<std::uint16_t> ranks_;
};
