// Reads PNG files of any kind (those veltor writes, screenshots of the window) as RGB, and writes
// a picture a test made for a person to look at.
#pragma once

#include <optional>
#include <string>

#include "support/rgb_picture.h"

// The picture, or nullopt when the file is missing or not a PNG.
std::optional<RgbPicture> ReadPng(const std::string& path);

// Writes the picture as an RGB PNG; false when it cannot.
bool WritePng(const std::string& path, const RgbPicture& picture);
