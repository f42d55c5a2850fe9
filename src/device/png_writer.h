// Pictures of the emulated screen as PNG files, in the mode's palette at its own pixel size.
#pragma once

#include <cstdint>
#include <string>

#include "pc/picture.h"

// Writes the picture to the path through a temporary file. Returns false and sets the error.
bool WritePng(const std::string& path, const IndexedPicture& picture, std::string& error);
