// The shown page's lines as the page's script strokes them on the canvas: plain numbers in the
// order they are drawn, the first image first, then the second image and the axes over it.
#pragma once

#include "pc/page_lines.h"
#include "pc/picture.h"

// Numbers for each line: its end points in the page's pixels before rounding (the centre of pixel
// (i, j) at (i, j)), then the colours of its two ends as 0xRRGGBB: the same but for a line shaded
// by depth, whose ends take their nearness's blend of its two colours.
inline constexpr int kCanvasLineNumbers = 6;

// Writes kCanvasLineNumbers numbers for each of the lines into `numbers`, which has room for as
// many lines as there are, and returns how many lines it wrote; -1, writing nothing, when the
// lines are not all the page holds.
int CanvasLines(const PageLines& lines, const IndexedPicture& page, double* numbers);
