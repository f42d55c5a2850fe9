// The side-by-side binocular pair, drawn from a page's lines.
#include "present/stereo_pair.h"

#include <algorithm>
#include <cstring>

#include "pc/line_raster.h"

// Cross-eyed viewing swaps the images, so the second one goes on the left; every other layout puts
// the ordinary one there.
LineImage LeftHalfImage(BinocularLayout layout) {
  return layout == BinocularLayout::CrossEyed ? LineImage::Second : LineImage::Ordinary;
}

LineImage RightHalfImage(BinocularLayout layout) {
  return layout == BinocularLayout::CrossEyed ? LineImage::Ordinary : LineImage::Second;
}

bool HoldsBinocularPair(const PageLines& lines) {
  // A half is redrawn from lines alone, so a page whose lines are not complete never counts as a
  // pair.
  if (!lines.complete) return false;
  for (const PageLine& line : lines) {
    if (line.image == LineImage::Second) return true;
  }
  return false;
}

namespace {

// Dark grey (the object under the slice) and black belong to neither image's colour.
bool OfAnImage(std::uint8_t colour) { return colour != 0 && colour != 8; }

// Colours 9 to 15 are the bright forms of 1 to 7 (the lines nearer in w).
std::uint8_t DarkForm(std::uint8_t colour) {
  return colour >= 9 && colour <= 15 ? static_cast<std::uint8_t>(colour - 8) : colour;
}

}  // namespace

// The dark form of the first usable colour, with ordinary lines searched before second ones: if
// the first ordinary lines have colours 8 and 12, 8 is passed over and 12 gives 4. With no such
// line the result is 1. It is always taken from the whole page's lines, so both halves get the
// same colour.
std::uint8_t PairColour(const PageLines& lines) {
  for (const LineImage image : {LineImage::Ordinary, LineImage::Second}) {
    for (const PageLine& line : lines) {
      if (line.image == image && OfAnImage(line.colour)) return DarkForm(line.colour);
    }
  }
  return 1;
}

// Keeps a line's brightness while replacing its hue. With a pairColour of 4, colour 3 becomes 4
// and 11 becomes 12, while 0 and 8 stay as they are. pairColour must be a dark form, 1 to 7, for
// the sum to stay within 15.
std::uint8_t HalfColour(std::uint8_t colour, std::uint8_t pairColour) {
  if (!OfAnImage(colour)) return colour;
  return DarkForm(colour) == colour ? pairColour : static_cast<std::uint8_t>(pairColour + 8);
}

// `room` needs space for as many lines as the page has and must not overlap `lines`, which is read
// again for the axes after the first pass has written. The axes go last and keep their own colour.
PageLines HalfLines(const PageLines& lines, LineImage image, PageLine* room) {
  const std::uint8_t colour = PairColour(lines);
  int count = 0;
  for (const PageLine& line : lines) {
    if (line.image != image) continue;
    room[count] = line;
    PageLine& half = room[count++];
    half.colour = HalfColour(line.colour, colour);
    if (half.depth.Shaded()) {
      // A shaded line is drawn from these two colours rather than from `colour`, so they need the
      // same change.
      half.depth.near = HalfColour(line.depth.near, colour);
      half.depth.far = HalfColour(line.depth.far, colour);
    }
  }
  for (const PageLine& line : lines) {
    if (line.image == LineImage::Axes) room[count++] = line;
  }
  return PageLines{room, count, true};
}

PageLines PairLines(const PageLines& lines, BinocularLayout layout, int pageWidth, PageLine* room) {
  return PairLines(lines, {LeftHalfImage(layout), RightHalfImage(layout)}, pageWidth, room);
}

// Each half is cut at its left and right edges before it is moved, or a line running off the page
// would enter the other half. The second half's lines follow those kept of the first, hence room
// for twice the page's lines.
PageLines PairLines(const PageLines& lines, const std::array<LineImage, 2>& halves, int pageWidth,
                    PageLine* room) {
  // The page's pixels reach from -0.5 to pageWidth - 0.5, pixel centres at whole numbers.
  const double low = -0.5;
  const double high = pageWidth - 0.5;
  int count = 0;
  for (const int side : {0, 1}) {
    const PageLines half = HalfLines(lines, halves[static_cast<std::size_t>(side)], room + count);
    int kept = 0;
    // The lines are compacted in place: each is copied out first, and the write position never
    // passes the one being read.
    for (PageLine line : half) {
      const double ax = line.from.x, bx = line.to.x;
      if ((ax < low && bx < low) || (ax > high && bx > high)) continue;
      // The part of the line within the half, by its place from `from` (0) to `to` (1).
      double first = 0.0, last = 1.0;
      // For a page 320 wide, a line from x = 300 to 340 has atHigh = 19.5 / 40 = 0.4875, so it
      // ends at 319.5. A vertical line that got this far lies wholly inside, and skipping it
      // avoids dividing by zero.
      if (ax != bx) {
        const double atLow = (low - ax) / (bx - ax), atHigh = (high - ax) / (bx - ax);
        first = std::max(first, std::min(atLow, atHigh));
        last = std::min(last, std::max(atLow, atHigh));
      }
      const ExactPoint from = line.from, to = line.to;
      const auto along = [&](double t) {
        return ExactPoint{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
      };
      line.from = along(first);
      line.to = along(last);
      line.from.x += side * pageWidth;
      line.to.x += side * pageWidth;
      // x0 and x1 are moved but not cut; only `from` and `to` hold the clipped line.
      line.x0 += side * pageWidth;
      line.x1 += side * pageWidth;
      room[count + kept++] = line;
    }
    count += kept;
  }
  return PageLines{room, count, true};
}

// Draws over what `pixels` holds without clearing it, so the caller clears first. The axes take a
// second pass to end up on top.
void DrawPairHalf(const PageLines& lines, LineImage image, std::uint8_t* pixels, int width,
                  int height) {
  const std::uint8_t colour = PairColour(lines);
  for (const PageLine& line : lines) {
    if (line.image != image) continue;
    DrawClippedLine(pixels, width, height, line.x0, line.y0, line.x1, line.y1,
                    HalfColour(line.colour, colour));
  }
  for (const PageLine& line : lines) {
    if (line.image != LineImage::Axes) continue;
    DrawClippedLine(pixels, width, height, line.x0, line.y0, line.x1, line.y1, line.colour);
  }
}

StereoPair::StereoPair()
    : pixels_(static_cast<std::size_t>(2 * kMaxHalfWidth) * kMaxHeight),
      half_(static_cast<std::size_t>(kMaxHalfWidth) * kMaxHeight) {}

IndexedPicture StereoPair::Compose(const IndexedPicture& page, const PageLines& lines,
                                   BinocularLayout layout) {
  // The result is then the page itself, still pointing at the page's own pixels.
  if (!StereoPair::Fits(page) || !ShownSideBySide(lines, layout)) return page;
  const int width = page.width;
  const int height = page.height;
  const std::size_t halfBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (const int side : {0, 1}) {
    std::memset(half_.data(), 0, halfBytes);
    // Drawn in a buffer of its own, one half wide, so that lines are clipped at the half's edge
    // and cannot spill into the other.
    DrawPairHalf(lines, side == 0 ? LeftHalfImage(layout) : RightHalfImage(layout), half_.data(),
                 width, height);
    for (int y = 0; y < height; ++y) {
      // Rows of the two halves alternate in pixels_: at width 320, row 1 of the right half starts
      // at (2 + 1) * 320 = 960.
      std::memcpy(pixels_.data() + (static_cast<std::ptrdiff_t>(y) * 2 + side) * width,
                  half_.data() + static_cast<std::ptrdiff_t>(y) * width,
                  static_cast<std::size_t>(width));
    }
  }
  return Picture(page, 2 * width);
}

IndexedPicture StereoPair::ComposeWide(const IndexedPicture& page, const PageLines& lines,
                                       BinocularLayout layout, bool graphics) {
  if (!graphics || !StereoPair::Fits(page) || layout == BinocularLayout::Colours) return page;
  if (ShownSideBySide(lines, layout)) return Compose(page, lines, layout);
  const int width = page.width;
  const int offset = width / 2;
  // Clears what an earlier picture left, so the margins beside the centred page are colour 0: 160
  // columns on each side of a page 320 wide.
  std::memset(pixels_.data(), 0, static_cast<std::size_t>(2 * width) * page.height);
  for (int y = 0; y < page.height; ++y) {
    std::memcpy(pixels_.data() + static_cast<std::ptrdiff_t>(y) * 2 * width + offset,
                page.pixels + static_cast<std::ptrdiff_t>(y) * width,
                static_cast<std::size_t>(width));
  }
  return Picture(page, 2 * width);
}

IndexedPicture StereoPair::Picture(const IndexedPicture& page, int width) const {
  // The picture points into pixels_ rather than owning a copy, so the next composition overwrites
  // it.
  return IndexedPicture{pixels_.data(), width, page.height, page.palette, page.colours};
}
