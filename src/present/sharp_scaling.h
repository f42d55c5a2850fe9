// A picture of 32-bit pixels scaled up sharply, a changed part at a time: at a whole multiple of
// its size each pixel becomes a block of the same colour, and at any other size each pixel covers
// the same share of the target, the target pixels wholly inside it in its colour and the one
// target pixel across each of its edges blended by how much of it each side covers.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/picture.h"

// Along one side of the target: the source pixel a target pixel starts in, and how much of the
// target pixel, in 256ths, the next source pixel covers (0: the first one covers it all).
struct SharpStep {
  int source;
  int next;
};

// The steps of a side of `sourceSize` pixels scaled to `targetSize` (at least as many): each
// target pixel covers sourceSize / targetSize of a source pixel. Where the target is smaller, each
// target pixel shows the nearest source pixel.
std::vector<SharpStep> SharpSteps(int sourceSize, int targetSize);

class SharpScaling {
 public:
  // Lays out a sourceWidth x sourceHeight picture scaled to width x height; allocates, so call it
  // only when a size changes.
  void Resize(int sourceWidth, int sourceHeight, int width, int height);
  int Width() const { return static_cast<int>(columns_.size()); }
  int Height() const { return static_cast<int>(rows_.size()); }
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

 private:
  // Scales source row `row`'s pixels of the target columns [x0, x1) into `to`.
  void ScaleRow(const std::uint32_t* row, int x0, int x1, std::uint32_t* to) const;

  int sourceWidth_ = 0;
  int sourceHeight_ = 0;
  bool whole_ = true;
  bool wholeAcross_ = true;  // no target column blends two source columns
  std::vector<SharpStep> columns_;
  std::vector<SharpStep> rows_;
  // Two source rows scaled across, for the target rows that blend them.
  std::vector<std::uint32_t> upper_;
  std::vector<std::uint32_t> lower_;
};
