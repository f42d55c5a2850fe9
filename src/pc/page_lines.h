// The lines drawn on a page of the emulated adapter since it was last cleared: each line's end
// points as the program computed them before rounding to whole pixels, the pixels it was drawn
// between, its colour and the image it belongs to. A front end may draw them itself (smooth, as
// a vector picture, one image alone) instead of showing the page's pixels.
#pragma once

#include <cstdint>

#include "pc/picture.h"

// The image a line belongs to. The colour cannot tell them apart on a card with one colour.
enum class LineImage : std::uint8_t { Ordinary, Axes, Second };

// A point in the page's pixels before rounding: x to the right, y downwards, the centre of pixel
// (i, j) at (i, j). The pixel a point lies in is its coordinates rounded.
struct ExactPoint {
  double x;
  double y;
};

// How near in w a line's two ends lie, when the program shades its lines by depth: each end's
// nearness from 0 (farthest, all of `far`) to 1 (nearest, all of `near`), the colours the
// line's ends take. A line without it has near = far = 0 and shows its own colour alone.
struct LineDepth {
  float from = 0;
  float to = 0;
  std::uint8_t near = 0;
  std::uint8_t far = 0;

  bool Shaded() const { return near != far; }
};

// The colour of a shaded line's end of `nearness`: `far` blended towards `near`, each part
// rounded; a nearness outside 0 to 1 counts as the end it passed.
Rgb BlendByNearness(Rgb near, Rgb far, float nearness);

struct PageLine {
  ExactPoint from;  // as the program computed them
  ExactPoint to;
  // The pixels the line was drawn between, from the first: the PC's operations take 16 bits.
  std::int16_t x0, y0, x1, y1;
  std::uint8_t colour;
  LineImage image;
  LineDepth depth;  // recorded only: the page's pixels are in `colour`
};

// The lines of one page in the order they were drawn. While `complete`, the page's pixels are
// exactly these lines drawn by the adapter's line raster on a cleared page; otherwise the page
// holds pixels they do not account for (written by other means, or more lines than the adapter
// keeps room for) and only its pixels show it.
struct PageLines {
  const PageLine* lines = nullptr;
  int count = 0;
  bool complete = false;

  const PageLine* begin() const { return lines; }
  const PageLine* end() const { return lines + count; }
};

// Draws the lines with the adapter's line raster onto width x height pixels, over what they hold.
void DrawPageLines(const PageLines& lines, std::uint8_t* pixels, int width, int height);
// The same for the lines of one image alone.
void DrawImageLines(const PageLines& lines, LineImage image, std::uint8_t* pixels, int width,
                    int height);
