// The terminal's braille picture, laid out and composed.
#include "frontends/terminal/braille_frames.h"

// Fits the picture to the terminal, then turns a page's changed part into terminal bytes; the
// packer writes straight into the composer's cells, so Resize comes first and gives both one fit.
PictureCells BrailleFrames::Resize(const TerminalShape& terminal, const MonitorMode& monitor,
                                   int pageWidth, int pageHeight) {
  const PictureFit fit = FitPicture(terminal.columns, terminal.rows, terminal.cellWidth,
                                    terminal.cellHeight, monitor.aspectWidth, monitor.aspectHeight);
  const bool newFit = !(fit == composer_.Fit());
  if (newFit) composer_.Resize(fit);
  // A new page size with the same fit lays out only the packer again.
  if (newFit || pageWidth != packedWidth_ || pageHeight != packedHeight_) {
    packedWidth_ = pageWidth;
    packedHeight_ = pageHeight;
    packer_.Resize(packedWidth_, packedHeight_, fit.columns, fit.rows);
  }
  return PictureCells{fit.columns, fit.rows};
}

std::string_view BrailleFrames::Compose(const std::uint8_t* page, const PageArea& changed,
                                        const std::array<Rgb, 16>& palette) {
  // Widened to whole cells, since a cell's colour counts all its pixels.
  const CellArea cells = packer_.CellsCovering(changed);
  packer_.Pack(page, composer_.Cells(), cells);
  return composer_.Compose(palette, depth_, cells);
}
