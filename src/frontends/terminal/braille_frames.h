// The terminal's braille picture: a page packed into braille cells laid out on the terminal,
// each frame the bytes of the cells that differ from what the terminal shows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "frontends/terminal/braille_picture.h"
#include "frontends/terminal/terminal_frame.h"
#include "frontends/terminal/terminal_picture.h"

class BrailleFrames : public TerminalPicture {
 public:
  explicit BrailleFrames(ColourDepth depth) : depth_(depth) {}

  PictureCells Resize(const TerminalShape& terminal, const MonitorMode& monitor, int pageWidth,
                      int pageHeight) override;
  void Forget() override { composer_.Invalidate(); }
  // Packs only the cells that cover what changed; the others still hold the picture.
  std::string_view Compose(const std::uint8_t* page, const PageArea& changed,
                           const std::array<Rgb, 16>& palette) override;

 private:
  ColourDepth depth_;
  FrameComposer composer_;
  BraillePacker packer_;
  int packedWidth_ = 0;  // the page's size that the packer is laid out for
  int packedHeight_ = 0;
};
