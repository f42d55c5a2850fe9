// Reads PNG files of any kind (those veltor writes, screenshots of the window) as RGB.
#pragma once

#include <optional>
#include <string>

#include "support/rgb_picture.h"

// The picture, or nullopt when the file is missing or not a PNG.
std::optional<RgbPicture> ReadPng(const std::string& path);
