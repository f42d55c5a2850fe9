// The 4:3 area of a window that its picture fills.
#include "frontends/window/picture_fit.h"

PictureArea FourByThreeArea(int width, int height) {
  PictureArea area{0, 0, width, height};
  if (width * 3 > height * 4) {
    area.width = height * 4 / 3;
    area.x = (width - area.width) / 2;
  } else {
    area.height = width * 3 / 4;
    area.y = (height - area.height) / 2;
  }
  return area;
}
