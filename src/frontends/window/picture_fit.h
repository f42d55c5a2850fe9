// Where the picture goes in a window: the largest 4:3 area of it, centred.
#pragma once

struct PictureArea {
  int x, y, width, height;
};

// The largest 4:3 area that fits a window of that size, centred: the screen the picture fills.
PictureArea FourByThreeArea(int width, int height);
