// Line drawing into an 8-bit indexed page, clipped to the page.
#pragma once

#include <cstdint>

// Lights both end points and every pixel of the line from (x0, y0) to (x1, y1) that falls on the
// width x height page, and only those: the pixels are exactly those of the unclipped line.
// Along the major axis, step i lights the minor coordinate offset round(i * minor / major), halves
// rounded away from the start point.
void DrawClippedLine(std::uint8_t* pixels, int width, int height, int x0, int y0, int x1, int y1,
                     std::uint8_t colour);

// The same, faster, for a line whose end points both lie on the page (whose width is given).
void DrawLineOnPage(std::uint8_t* pixels, int width, int x0, int y0, int x1, int y1,
                    std::uint8_t colour);
