// How a picture a test made differs from the one it expected, said so that a person knows where
// to look: the size, how many pixels differ, the box they lie in and the first of them.
#pragma once

#include <string>

#include "support/rgb_picture.h"

// Empty when the two are the same pixel for pixel.
std::string PictureDifference(const RgbPicture& expected, const RgbPicture& made);
