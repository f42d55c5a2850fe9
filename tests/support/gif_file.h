// Reads the animated GIFs that veltor records, with giflib, composing the frames as a viewer
// shows them, for checks pixel by pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/rgb_picture.h"

struct GifFrameArea {
  int left, top, width, height;
  friend bool operator==(const GifFrameArea&, const GifFrameArea&) = default;
};

struct GifMovie {
  bool ok = false;
  std::string error;
  int width = 0;
  int height = 0;
  int frameCount = 0;
  std::vector<int> delays;  // centiseconds, one per frame
  std::vector<GifFrameArea> areas;
  // What a viewer shows after the first frame, and after the last.
  RgbPicture first;
  RgbPicture last;
  // With `digests`: the digest (ScreenDigest) of what a viewer shows after each frame.
  std::vector<std::uint64_t> digests;
};

// A digest of a screen's colours, row by row from the top.
std::uint64_t ScreenDigest(const RgbPicture& screen);

GifMovie ReadGif(const std::string& path, bool digests = false);
