// The difference of two pictures in words.
#include "support/picture_difference.h"

#include <algorithm>
#include <cstdio>

namespace {

// Puts the comparison of two pictures into a sentence for a failed test. PictureDifference
// compares the sizes first, since pixels can be paired only when these agree, then scans row by
// row, counts the pixels that differ and widens a box around them. Size and Hex word the parts of
// the message.
std::string Hex(Rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
  return text;
}

std::string Size(const RgbPicture& picture) {
  return std::to_string(picture.width) + "x" + std::to_string(picture.height);
}

}  // namespace

std::string PictureDifference(const RgbPicture& expected, const RgbPicture& made) {
  if (expected.width != made.width || expected.height != made.height) {
    return "the picture made is " + Size(made) + " where " + Size(expected) + " was expected";
  }
  long differing = 0;
  // The box starts inside out, so the first differing pixel sets all four sides: one at (3, 5)
  // alone gives x 3 to 3 and y 5 to 5.
  int left = made.width, top = made.height, right = -1, bottom = -1;
  int firstX = 0, firstY = 0;
  for (int y = 0; y < made.height; ++y) {
    for (int x = 0; x < made.width; ++x) {
      if (made.At(x, y) == expected.At(x, y)) continue;
      // The count is tested before it is raised, so only the first differing pixel is noted.
      if (differing++ == 0) firstX = x, firstY = y;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (differing == 0) return {};
  return std::to_string(differing) + " of its " + std::to_string(made.width * made.height) +
         " pixels differ, all within x " + std::to_string(left) + " to " + std::to_string(right) +
         " and y " + std::to_string(top) + " to " + std::to_string(bottom) + "; the first, at (" +
         std::to_string(firstX) + ", " + std::to_string(firstY) + "), is " +
         Hex(made.At(firstX, firstY)) + " where " + Hex(expected.At(firstX, firstY)) +
         " was expected";
}
