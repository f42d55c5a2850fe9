// A picture of 32-bit pixels scaled to another size by the nearest pixel, the way SDL's software
// renderer scales a texture, a changed part at a time: only the target pixels that the part's
// source pixels fill are drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/picture.h"

class ScaledArea {
 public:
  // Lays out a sourceWidth x sourceHeight picture scaled to width x height; allocates, so call it
  // only when a size changes.
  void Resize(int sourceWidth, int sourceHeight, int width, int height);
  int Width() const { return static_cast<int>(columns_.size()); }
  int Height() const { return static_cast<int>(rows_.size()); }
  // Draws every target pixel whose source pixel lies in `area` (of the source picture, which
  // starts at `source`, its rows `sourcePitch` bytes apart) into the target picture at `target`,
  // its rows `targetPitch` bytes apart; returns the rectangle of the target pixels drawn.
  PageArea Draw(const std::uint32_t* source, int sourcePitch, const PageArea& area,
                std::uint32_t* target, int targetPitch) const;

 private:
  int sourceWidth_ = 0;
  int sourceHeight_ = 0;
  std::vector<int> columns_;  // each target column's source column
  std::vector<int> rows_;     // each target row's source row
};
