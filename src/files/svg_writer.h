// Pictures of the emulated screen as SVG 1.1 files: a graphics page as its lines at the end points
// the program computed, or the text screen as monospace text.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "pc/adapter.h"
#include "pc/page_lines.h"
#include "pc/picture.h"
#include "pc/text_screen.h"

struct SvgPicture {
  // The page's pixels, size and palette (colour 0 the background); for the text screen its
  // picture in the card's font, which gives the cells' size.
  IndexedPicture picture;
  // The page's lines; where they are not complete, the page's pixels are drawn instead.
  PageLines lines;
  const TextScreen* text;  // the text screen instead of a graphics page, or nullptr
  MonitorMode monitor;     // the shape the picture is shown in
  // The binocular pair side by side: two halves of the page's size, the left one's image first,
  // each image in the first image's colour with the axes over it. Absent: the page as it is.
  std::optional<std::array<LineImage, 2>> halves = std::nullopt;
  // For paper: a white background, each colour darkened where it is too light to read on it.
  bool paper = false;
};

// The picture a file keeps of the run (Adapter::LastPicture), with its lines.
SvgPicture LastSvgPicture(const Adapter& adapter);

// The SVG document, its width and height the monitor's shape. Lines: the viewBox is the page's
// width by that shape's height, with the page's top left corner at (-0.5, -0.5): x as the page's
// pixels (the centre of pixel (0, 0) at 0, as the lines' exact end points count), y stretched to
// the shape, so that every stroke is one unit wide whichever way it runs. They go in groups by
// image, the first image first, then the second image and the axes over it; side by side, in a
// group for each half cut at the page's edges, the right one moved a page's width to the right,
// the ids of its groups beginning "left-" and "right-". Pixels and text: the viewBox is the
// page's size, stretched to the shape.
std::string SvgText(const SvgPicture& picture);

// Writes the document to the path through a temporary file. Returns false and sets the error.
bool WriteSvg(const std::string& path, const SvgPicture& picture, std::string& error);
