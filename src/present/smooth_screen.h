// The smooth look of a shown screen: its lines drawn anti-aliased into a target of 32-bit pixels
// at the target's own resolution, each half of the binocular pair alone side by side.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/adapter.h"
#include "pc/picture.h"
#include "present/shown_screen.h"
#include "present/smooth_picture.h"

class SmoothScreen {
 public:
  // True when the drawing is laid out for a target of width x height and for the screen's
  // halves (or for a page alone), with room for their lines.
  bool Fits(const ShownScreen& screen, int width, int height) const;
  // Lays the drawing out for them; allocates, so call it only when Fits is false. The next
  // drawing paints all of the target.
  void Resize(const ShownScreen& screen, int width, int height);
  // The target lost what the last drawing left: the next drawing paints all of it.
  void Forget();
  // Draws the screen's lines, with each colour number's pixel from `colours`, into the target's
  // rows `pitch` bytes apart, which hold the last drawing unless Resize or Forget came since.
  // Returns the part of the target that may differ from the last drawing's.
  PageArea Draw(const ShownScreen& screen, const PixelColours& colours, std::uint32_t* pixels,
                int pitch);

 private:
  SmoothPicture left_;   // the whole target, or side by side the left half
  SmoothPicture right_;  // side by side, the right half
  int width_ = 0;
  int height_ = 0;
  bool pair_ = false;
  std::vector<PageLine> halfLines_ = std::vector<PageLine>(Adapter::kPageLineRoom);
};
