// The binocular pair side by side, for viewing without glasses: the two images of a page that the
// program drew over each other in two colours, laid out next to each other, each drawn alone
// from the page's lines with the adapter's line raster in the first image's colour, with the axes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "choices/binocular_layout.h"
#include "pc/page_lines.h"
#include "pc/picture.h"

// The image in the left half of a side-by-side layout. The second image is the scene turned so
// that its near side moves left and its far side right, as the right eye sees it: crossed eyes
// want it on the left, parallel eyes on the right.
LineImage LeftHalfImage(BinocularLayout layout);
LineImage RightHalfImage(BinocularLayout layout);

// True when the lines are all a page holds and they hold a second image: the program's
// binocular pair is on. The program keeps every line it draws, on the page or off it, so a second
// image turned wholly off the page still counts.
bool HoldsBinocularPair(const PageLines& lines);
// True when a page with these lines is shown side by side in the layout.
inline bool ShownSideBySide(const PageLines& lines, BinocularLayout layout) {
  return layout != BinocularLayout::Colours && HoldsBinocularPair(lines);
}
// The colour the halves draw both images in: the first image's (its dark form where the lines
// are shaded by depth).
std::uint8_t PairColour(const PageLines& lines);
// A line's colour in a half: the pair's colour, in its bright form for a line in a bright form;
// dark grey (the object under the slice) as it is.
std::uint8_t HalfColour(std::uint8_t colour, std::uint8_t pairColour);

// The lines of one half, complete: the image's lines in the pair's colour (HalfColour), then the
// axes, copied
// into `room`, which must have room for all of `lines`.
PageLines HalfLines(const PageLines& lines, LineImage image, PageLine* room);

// The pair's lines as those of one page twice as wide, for drawing by their exact end points
// (smooth, or as vectors): each half's lines as HalfLines gives them, cut at the edges of the
// half's page as the page cuts its lines, the right half's moved a page's width along. `room` must
// have room for twice the lines.
PageLines PairLines(const PageLines& lines, BinocularLayout layout, int pageWidth, PageLine* room);
// The same for the halves' images, the left one's first.
PageLines PairLines(const PageLines& lines, const std::array<LineImage, 2>& halves, int pageWidth,
                    PageLine* room);

// Draws one half: the image's lines, in the pair's colour, then the axes over them, as the
// program draws the first image alone, onto width x height pixels that must be cleared.
void DrawPairHalf(const PageLines& lines, LineImage image, std::uint8_t* pixels, int width,
                  int height);

class StereoPair {
 public:
  // The largest page a half can be.
  static constexpr int kMaxHalfWidth = 640;
  static constexpr int kMaxHeight = 480;
  // True when a page of the picture's size can be a half.
  static bool Fits(const IndexedPicture& page) {
    return page.width > 0 && page.height > 0 && page.width <= kMaxHalfWidth &&
           page.height <= kMaxHeight;
  }

  // Reserves the picture for the largest page; nothing is allocated later.
  StereoPair();

  // The picture to show of a page with these lines: in a side-by-side layout, when the lines
  // hold the pair, the two halves (twice the page's width); otherwise the page itself.
  IndexedPicture Compose(const IndexedPicture& page, const PageLines& lines,
                         BinocularLayout layout);
  // The same, except that in a side-by-side layout a graphics page without the pair is centred
  // in a picture of the pair's size, so that a recording keeps one size when the pair comes and
  // goes. `graphics` tells a graphics page from the text screen, which is never widened.
  IndexedPicture ComposeWide(const IndexedPicture& page, const PageLines& lines,
                             BinocularLayout layout, bool graphics);

 private:
  IndexedPicture Picture(const IndexedPicture& page, int width) const;

  std::vector<std::uint8_t> pixels_;  // the pair, row by row across both halves
  std::vector<std::uint8_t> half_;    // one half being drawn
};
