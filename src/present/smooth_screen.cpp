// The smooth look's drawing of a screen, one page or the pair's two halves.
#include "present/smooth_screen.h"

#include <algorithm>

bool SmoothScreen::Fits(const ShownScreen& screen, int width, int height) const {
  // The pair flag must match too, because left_ is laid out for the whole width alone but for half
  // of it in a pair. A lone page passes its lines on directly, so only a pair needs halfLines_ to
  // be large enough.
  return width_ == width && height_ == height && pair_ == screen.halves.has_value() &&
         (!pair_ || screen.lines.count <= static_cast<int>(halfLines_.size()));
}

void SmoothScreen::Resize(const ShownScreen& screen, int width, int height) {
  width_ = width;
  height_ = height;
  pair_ = screen.halves.has_value();
  if (pair_) {
    // Room for the lines of either half, however many the object's frame draws.
    if (screen.lines.count > static_cast<int>(halfLines_.size())) {
      halfLines_.resize(static_cast<std::size_t>(screen.lines.count));
    }
    // The right half takes the odd column: a width of 641 gives 320 and 321.
    left_.Resize(width / 2, height);
    right_.Resize(width - width / 2, height);
  } else {
    left_.Resize(width, height);
  }
}

void SmoothScreen::Forget() {
  left_.Forget();
  right_.Forget();
}

PageArea SmoothScreen::Draw(const ShownScreen& screen, const PixelColours& colours,
                            std::uint32_t* pixels, int pitch) {
  const int pageWidth = screen.page.width;
  const int pageHeight = screen.page.height;
  if (!pair_ || !screen.halves) {
    return left_.Draw(screen.lines, pageWidth, pageHeight, colours, pixels, pitch);
  }
  const PageArea left = left_.Draw(HalfLines(screen.lines, (*screen.halves)[0], halfLines_.data()),
                                   pageWidth, pageHeight, colours, pixels, pitch);
  // Both halves share halfLines_, so the left must be drawn before this call refills it. The start
  // moves right by the left half's width while the pitch stays the whole target's.
  PageArea right = right_.Draw(HalfLines(screen.lines, (*screen.halves)[1], halfLines_.data()),
                               pageWidth, pageHeight, colours, pixels + left_.Width(), pitch);
  // right_ reports its area from its own left edge.
  right.x += left_.Width();
  return Union(left, right);
}
