// The bytes of one terminal frame: braille cells that differ from what the terminal shows,
// with cursor moves and colours, into a buffer made once per size.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "frontends/terminal/braille_picture.h"
#include "frontends/terminal/terminal_bytes.h"
#include "pc/adapter.h"

enum class ColourDepth { Sixteen, TrueColour };

// 24-bit colour when COLORTERM (which may be null) says "truecolor" or "24bit".
ColourDepth ColourDepthFromColorTerm(const char* colorTerm);

class FrameComposer : private TerminalBytes {
 public:
  // Sets the picture's place on the terminal; allocates the cells and the buffer.
  void Resize(const PictureFit& fit);
  const PictureFit& Fit() const { return fit_; }
  // The cells to pack the newest page into.
  std::span<BrailleCell> Cells() { return cells_; }
  // The terminal was cleared: the next frame writes every cell.
  void Invalidate();
  // The bytes that turn the terminal's picture into Cells() in the palette's colours, cell
  // colour on the palette's colour 0; empty when nothing changed. Valid until the next call.
  std::string_view Compose(const std::array<Rgb, 16>& palette, ColourDepth depth) {
    return Compose(palette, depth, CellArea{0, 0, fit_.columns, fit_.rows});
  }
  // The same where only the cells of `area` may have changed since the last frame: the others
  // are not looked at, unless the terminal's cells are not known.
  std::string_view Compose(const std::array<Rgb, 16>& palette, ColourDepth depth,
                           const CellArea& area);

 private:
  // A colour as the terminal gets it: a terminal colour number, or 0x1RRGGBB for 24 bits.
  using Ink = std::uint32_t;
  static constexpr Ink kNoInk = 0xFFFFFFFE;    // a blank cell
  static constexpr Ink kUnknown = 0xFFFFFFFF;  // the terminal's cell is not known
  struct ShownCell {
    std::uint8_t mask;
    Ink ink;
    friend bool operator==(const ShownCell&, const ShownCell&) = default;
  };

  void AppendColour(Ink ink, bool background);

  PictureFit fit_;
  std::vector<BrailleCell> cells_;
  std::vector<ShownCell> shown_;
  Ink shownBackground_ = kUnknown;
  bool allUnknown_ = true;  // no cell of the terminal is known
};
