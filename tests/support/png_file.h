// Reads the PNG pictures that veltor writes, for checks pixel by pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/adapter.h"

struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row by row from the top
  bool ok = false;

  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

PngPicture ReadPng(const std::string& path);
