// The shown screen's SVG picture.
#include "present/shown_svg.h"

SvgPicture ShownSvgPicture(const ShownScreen& screen) {
  return SvgPicture{screen.page, screen.lines, screen.text, screen.monitor, screen.halves};
}
