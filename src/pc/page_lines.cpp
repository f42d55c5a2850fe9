// A page's lines drawn again with the adapter's line raster.
#include "pc/page_lines.h"

#include "pc/line_raster.h"

// Replays a page's recorded lines in the order they were drawn, so the later colour wins where two
// cross; one function draws them all, the other skips those of other images.
void DrawPageLines(const PageLines& lines, std::uint8_t* pixels, int width, int height) {
  for (const PageLine& line : lines) {
    DrawClippedLine(pixels, width, height, line.x0, line.y0, line.x1, line.y1, line.colour);
  }
}

void DrawImageLines(const PageLines& lines, LineImage image, std::uint8_t* pixels, int width,
                    int height) {
  for (const PageLine& line : lines) {
    if (line.image != image) continue;
    DrawClippedLine(pixels, width, height, line.x0, line.y0, line.x1, line.y1, line.colour);
  }
}
