// The bytes of one terminal frame in pixels: after the first picture only the part of the page
// that changed, as sixel bands from the cell row and column where it begins, or written into the
// kitty picture; wrapped for tmux's passthrough inside tmux. Into buffers made once per size.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "frontends/terminal/kitty_picture.h"
#include "frontends/terminal/pixel_picture.h"
#include "frontends/terminal/sixel_picture.h"
#include "frontends/terminal/terminal_graphics.h"
#include "frontends/terminal/terminal_picture.h"

class PixelFrameComposer : public TerminalPicture {
 public:
  PixelFrameComposer(TerminalGraphics graphics, bool insideTmux);
  // The bytes that delete the pictures on the way out (fixed at compile time), or empty.
  std::string_view Deletion() const;
  // The terminal as the pictures may cover it: a sixel picture leaves the last row free, since
  // one that reaches it scrolls the screen.
  TerminalPixels Usable(int columns, int rows, int cellWidth, int cellHeight, int largestWidth,
                        int largestHeight) const;
  // Lays out the picture of the page on the terminal; allocates when a size changes.
  void Resize(const MonitorMode& monitor, int pageWidth, int pageHeight,
              const TerminalPixels& terminal);
  // The same on the terminal as it is, with a cell of 10 x 20 pixels where it tells none (a
  // common one).
  PictureCells Resize(const TerminalShape& terminal, const MonitorMode& monitor, int pageWidth,
                      int pageHeight) override;
  const PixelFit& Fit() const { return fit_; }
  // The terminal was cleared: the next frame is the whole picture.
  void Forget() override { whole_ = true; }
  bool CutFramesMustBeFinished() const override { return graphics_ == TerminalGraphics::Kitty; }
  // The bytes that show the page where `changed` holds every pixel that may differ from the
  // page of the frame before; empty when nothing changed. Valid until the next call.
  std::string_view Compose(const std::uint8_t* page, const PageArea& changed,
                           const std::array<Rgb, 16>& palette) override;

 private:
  void AppendMove(int row, int column);
  void Append(std::string_view bytes);
  // The frame as it goes to the terminal: inside tmux wrapped for its passthrough.
  std::string_view Finish();

  TerminalGraphics graphics_;
  bool insideTmux_;
  PixelFit fit_;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  bool whole_ = true;
  ScaledPage scaled_;
  SixelEncoder sixel_;
  KittyEncoder kitty_;
  // Reserved once per size: they never grow in a frame.
  std::string inner_;  // the frame for the terminal
  std::string frame_;  // the same through tmux's passthrough
};
