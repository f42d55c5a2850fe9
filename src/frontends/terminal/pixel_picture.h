// The page as the terminal's own pixels (for sixel and kitty pictures): the monitor's shape in
// the terminal's square pixels, as large as the terminal allows and centred on its cells, a
// whole-number scale of a page of square pixels where one fits, and the window's shrinking that
// keeps every lit pixel where the picture is smaller than the page.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/monitor.h"
#include "pc/picture.h"
#include "present/shrunk_picture.h"

// The terminal as the pixel pictures see it.
struct TerminalPixels {
  int columns = 0;
  int rows = 0;  // the rows the picture may cover
  int cellWidth = 0;
  int cellHeight = 0;
  int largestWidth = 0;  // the largest picture the terminal takes; 0: no limit
  int largestHeight = 0;
};

// Where the picture goes: its size in pixels and its top left cell (from 0).
struct PixelFit {
  int width = 0;
  int height = 0;
  int column = 0;
  int row = 0;
  friend bool operator==(const PixelFit&, const PixelFit&) = default;
};

// The picture of a pageWidth x pageHeight page on that terminal; empty when none fits.
PixelFit FitPixels(const MonitorMode& monitor, int pageWidth, int pageHeight,
                   const TerminalPixels& terminal);

// The page's colour numbers scaled to a fit, kept between pages so that only the part that
// changed is made again.
class ScaledPage {
 public:
  // Lays out the scaling; allocates, so call it only when a size changes.
  void Resize(int pageWidth, int pageHeight, int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The scaled colour numbers, row by row, Width() apart.
  const std::uint8_t* Pixels() const { return pixels_.data(); }
  // Makes the scaled pixels that the changed part of the page (of the size laid out) stands for,
  // and returns where they are; empty when the part is.
  PageArea Update(const std::uint8_t* page, const PageArea& changed);

 private:
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool shrunk_ = false;  // the picture is smaller than the page in one direction or both
  ShrunkPicture shrinker_;
  std::vector<std::uint32_t> shrunkPixels_;  // the shrunk page's colour numbers, when shrunk_
  int sourceWidth_ = 0;                      // the page, or the shrunk page
  int sourceHeight_ = 0;
  std::vector<int> sourceColumn_;  // the source column of each scaled column
  std::vector<int> sourceRow_;
  std::vector<std::uint8_t> pixels_;
};
