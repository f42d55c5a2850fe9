// What the terminal front end shows a graphics page with: braille cells, or sixel or kitty
// pixels, each behind the same three calls (lay out on the terminal, forget what the terminal
// shows, compose the bytes of what changed).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/adapter.h"

// The terminal as the picture is laid out on it.
struct TerminalShape {
  int columns = 0;
  int rows = 0;
  // A character cell's size in pixels where the terminal tells it (cellKnown); otherwise 1 x 2.
  int cellWidth = 1;
  int cellHeight = 2;
  bool cellKnown = false;
  int largestWidth = 0;  // the largest pixel picture the terminal takes; 0: no limit
  int largestHeight = 0;
};

// The part of the terminal the picture covers, in whole cells, for the pointer.
struct PictureCells {
  int columns = 0;
  int rows = 0;
};

class TerminalPicture {
 public:
  virtual ~TerminalPicture() = default;
  // Lays out the picture of a pageWidth x pageHeight page, in the monitor's shape, on the
  // terminal; allocates only when a size changes. The next frame is the whole picture.
  virtual PictureCells Resize(const TerminalShape& terminal, const MonitorMode& monitor,
                              int pageWidth, int pageHeight) = 0;
  // The terminal was cleared: the next frame is the whole picture.
  virtual void Forget() = 0;
  // Whether a frame cut off partway must still be sent to its end: kitty takes every command
  // after an unfinished picture as more of it. Otherwise the rest is dropped, and the CAN that
  // the terminal gets next ends the sequence it was in.
  virtual bool CutFramesMustBeFinished() const { return false; }
  // The bytes that show the page (colour numbers, row by row) where `changed` holds every pixel
  // that may differ from the page of the frame before; empty when nothing changed. Valid until
  // the next call.
  virtual std::string_view Compose(const std::uint8_t* page, const PageArea& changed,
                                   const std::array<Rgb, 16>& palette) = 0;
};
