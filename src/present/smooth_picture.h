// A page's lines drawn smooth at a screen's own resolution: anti-aliased, in the palette's colours
// on colour 0, about one page pixel wide and never under one screen pixel, the second image and
// then the axes over the first image as the colour precedence shows them. The window's smooth
// look; the pixels are 32-bit, 8 bits a channel in whatever order the colours given have them.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/page_lines.h"
#include "pc/picture.h"
#include "present/shrunk_picture.h"

class SmoothPicture {
 public:
  // Lays out the drawing for a screen area of width x height; allocates, so call it only when a
  // size changes. The next drawing paints all of the area.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixels drawn on lost what the last drawing left: the next drawing paints all of them.
  void Forget() { whole_ = true; }

  // Draws the lines of a page of pageWidth x pageHeight pixels, stretched over the whole area,
  // with each colour number's pixel from `colours`, into `pixels`: the area's rows, `pitch` bytes
  // apart, which hold the last drawing unless Resize or Forget came since. Returns the part of the
  // pixels that may differ from the last drawing's.
  PageArea Draw(const PageLines& lines, int pageWidth, int pageHeight, const PixelColours& colours,
                std::uint32_t* pixels, int pitch);

 private:
  struct Box {
    int left, top, right, bottom;  // inclusive; empty when left > right
  };
  // Blends one line of screen coordinates into the pixels, widening `inked` to what it touched;
  // its colour runs from `start` at (ax, ay) to `end` at (bx, by).
  void DrawLine(double ax, double ay, double bx, double by, std::uint32_t start, std::uint32_t end,
                Box& inked);
  void Fill(const Box& box, std::uint32_t colour);
  // True when the same line in the same colour was drawn before in this drawing (neighbouring
  // hypercubes share their faces' edges); else notes it.
  bool DrawnBefore(const PageLine& line);

  // The lines of this drawing by their end points, either way round, in slots by a hash; a slot
  // counts only while it holds the drawing's generation.
  struct Seen {
    ExactPoint from, to;
    std::uint32_t generation;
    std::uint8_t colour;
  };
  static constexpr int kSeenSlotBits = 10;
  std::vector<Seen> seen_;
  std::uint32_t generation_ = 0;

  int width_ = 0;
  int height_ = 0;
  double halfWidth_ = 0.5;  // of the lines, in screen pixels
  std::uint32_t* pixels_ = nullptr;  // the drawing's target, rows `stride_` pixels apart
  std::ptrdiff_t stride_ = 0;
  Box inked_{0, 0, -1, -1};  // where the last drawing left pixels other than the background
  bool whole_ = true;        // the next drawing paints every pixel
  std::uint32_t background_ = 0;
};
