// A picture as a screen area larger than it shows the PC's look: scaled sharply, as present/
// scales it (tests/sharp_scaling_test.cpp holds that scaling to its properties).
#pragma once

#include <vector>

#include "support/rgb_picture.h"

// The picture scaled sharply to width x height, at least its size on both sides.
RgbPicture SharplyScaled(const RgbPicture& picture, int width, int height);

// The picture's colours, each once.
std::vector<Rgb> ColoursOf(const RgbPicture& picture);
// Whether the colour is one of them, rather than a blend of them.
bool Among(const std::vector<Rgb>& colours, Rgb colour);
