// Pictures of the emulated screen as PNG files, in the mode's palette at its own pixel size.
#pragma once

#include <cstdint>
#include <string>

#include "device/adapter.h"

struct IndexedPicture {
  const std::uint8_t* pixels;  // width x height colour numbers, row by row from the top
  int width;
  int height;
  const Rgb* palette;
  int colours;
};

// The picture the adapter shows, or last showed, in a graphics mode; a blank 640x480 page when
// no graphics mode was ever set. `blank` must hold 640x480 bytes for that case.
IndexedPicture ShownPicture(const Adapter& adapter, std::uint8_t* blank);

// Writes the picture to the path through a temporary file. Returns false and sets the error.
bool WritePng(const std::string& path, const IndexedPicture& picture, std::string& error);
