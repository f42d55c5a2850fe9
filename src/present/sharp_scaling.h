// A picture of 32-bit pixels scaled up sharply, a changed part at a time: at a whole multiple of
// its size each pixel becomes a block of the same colour, and at any other size each pixel covers
// the same share of the target, the target pixels wholly inside it in its colour and the one
// target pixel across each of its edges blended by how much of it each side covers.
#pragma once

#include <cstdint>
#include <memory>

#include "pc/picture.h"

class SharpScaling {
 public:
  // Lays out a sourceWidth x sourceHeight picture scaled to width x height; allocates, so call it
  // only when a size changes.
  void Resize(int sourceWidth, int sourceHeight, int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Every target pixel is one source pixel's colour: the target is a whole multiple of the source
  // (or smaller) on both sides.
  bool Whole() const { return whole_; }
  // The rectangle of the target pixels that show something of the source's `area`.
  PageArea Target(const PageArea& area) const;
  // Draws the target pixels of Target(area) from the source picture at `source` (its rows
  // `sourcePitch` bytes apart) into `target`, which starts at that rectangle's top left pixel,
  // its rows `targetPitch` bytes apart; returns the rectangle. Each byte of a pixel is blended
  // alone, so any order of the channels will do.
  PageArea Draw(const std::uint32_t* source, int sourcePitch, const PageArea& area,
                std::uint32_t* target, int targetPitch);
  // The same for the whole picture, into the whole target.
  void DrawWhole(const std::uint32_t* source, int sourcePitch, std::uint32_t* target,
                 int targetPitch);

 private:
  // Draws the target pixels of `drawn`, a rectangle Target gives.
  void DrawTarget(const std::uint32_t* source, int sourcePitch, const PageArea& drawn,
                  std::uint32_t* target, int targetPitch);
  // Scales source row `row`'s pixels of the target columns [x0, x1) into `to`.
  void ScaleRow(const std::uint32_t* row, int x0, int x1, std::uint32_t* to) const;

  int sourceWidth_ = 0;
  int sourceHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool whole_ = true;
  bool wholeAcross_ = true;  // no target column blends two source columns
  // Along each side, for each target pixel: the source pixel it starts in times 256, plus how much
  // of it, in 256ths, the next source pixel covers (0: the first one covers it all).
  std::unique_ptr<int[]> columns_;
  std::unique_ptr<int[]> rows_;
  // Two source rows scaled across, one after the other, for the target rows that blend them.
  std::unique_ptr<std::uint32_t[]> scaledRows_;
};
