// The window's picture: an indexed picture turned into 32-bit ARGB pixels through its palette,
// as a window's texture takes it, shrunk to the window's screen area where
// that is smaller than the page, and the 4:3 area of a window the picture fills.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/picture.h"

// Writes the picture's opaque ARGB pixels (0xAARRGGBB in native byte order) into `rows`, each
// row `pitch` bytes after the one before. Only the low four bits of a colour number count;
// colour numbers without a colour in the palette are black.
void IndexedToArgb(const IndexedPicture& picture, void* rows, int pitch);
// The same for a rectangle of the picture: `rows` starts at the area's top left pixel.
void IndexedAreaToArgb(const IndexedPicture& picture, const PageArea& area, void* rows, int pitch);

// Pages of one size as the texture for a screen area of another. Where the area is narrower (or
// lower) than the page, so is the texture, and each of its pixels stands for the block of page
// pixels it covers: it shows the block's first lit colour in the order of kColourPrecedence, so
// that no line one pixel thin vanishes. Where the area is as large or larger, the texture keeps
// the page's pixels for the window to scale up sharp.
class ShrunkPicture {
 public:
  // Lays out the blocks; allocates, so call it only when a size changes.
  void Resize(int pageWidth, int pageHeight, int areaWidth, int areaHeight);
  // The texture's size.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Writes the texture's opaque ARGB pixels for the picture, of the size laid out, as
  // IndexedToArgb does.
  void Convert(const IndexedPicture& picture, void* rows, int pitch);

 private:
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<int> columnOf_;  // the texture column of each page column
  std::vector<int> rowStart_;  // the first page row of each texture row, and the page's height
  // The set of colour ranks (kColourRank) in each block of the texture row being made.
  std::vector<std::uint16_t> ranks_;
};

struct PictureArea {
  int x, y, width, height;
};

// The largest 4:3 area that fits a window of that size, centred: the screen the picture fills.
PictureArea FourByThreeArea(int width, int height);
