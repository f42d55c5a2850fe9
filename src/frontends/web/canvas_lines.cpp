// The page's lines in the canvas's order and colours.
#include "frontends/web/canvas_lines.h"

#include <array>

int CanvasLines(const PageLines& lines, const IndexedPicture& page, double* numbers) {
  // Tested before any write, so -1 stays distinct from 0, which a complete page without lines
  // gives.
  if (!lines.complete) return -1;
  constexpr std::array<LineImage, 3> kImageOrder = {LineImage::Ordinary, LineImage::Second,
                                                    LineImage::Axes};
  const auto colour = [&page](std::uint8_t number) {
    // A colour number at or past the page's count becomes black instead of indexing the palette.
    return number < page.colours ? page.palette[number] : Rgb{0, 0, 0};
  };
  // Red 255, green 128, blue 0 gives 16711680 + 32768 + 0 = 16744448, which a double holds
  // exactly.
  const auto number = [](Rgb rgb) { return rgb.r * 65536.0 + rgb.g * 256.0 + rgb.b; };
  int written = 0;
  // One pass over the lines for each image keeps the page's own order within an image.
  for (const LineImage image : kImageOrder) {
    for (const PageLine& line : lines) {
      if (line.image != image) continue;
      Rgb from = colour(line.colour), to = from;
      if (line.depth.Shaded()) {
        // A shaded line's own colour number is not used: both ends are replaced here.
        const Rgb near = colour(line.depth.near), far = colour(line.depth.far);
        from = BlendByNearness(near, far, line.depth.from);
        to = BlendByNearness(near, far, line.depth.to);
      }
      // Counts lines, not numbers: the third line written starts at index 12.
      double* out = numbers + static_cast<std::ptrdiff_t>(written++) * kCanvasLineNumbers;
      out[0] = line.from.x;
      out[1] = line.from.y;
      out[2] = line.to.x;
      out[3] = line.to.y;
      out[4] = number(from);
      out[5] = number(to);
    }
  }
  return written;
}
