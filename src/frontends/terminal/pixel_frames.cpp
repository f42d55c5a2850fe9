// Composing the pixel frames of the terminal.
#include "frontends/terminal/pixel_frames.h"

#include <algorithm>

namespace {

// kitty's deletion, plain and through tmux's passthrough.
constexpr std::string_view kKittyDeletionInTmux =
    "\x1bPtmux;\x1b\x1b_Ga=d,d=I,i=1,q=2\x1b\x1b\\\x1b\\";

}  // namespace

PixelFrameComposer::PixelFrameComposer(TerminalGraphics graphics, bool insideTmux)
    : graphics_(graphics), insideTmux_(insideTmux) {}

std::string_view PixelFrameComposer::Deletion() const {
  if (graphics_ != TerminalGraphics::Kitty) return {};
  return insideTmux_ ? kKittyDeletionInTmux : KittyEncoder::kDelete;
}

TerminalPixels PixelFrameComposer::Usable(int columns, int rows, int cellWidth, int cellHeight,
                                          int largestWidth, int largestHeight) const {
  TerminalPixels terminal{columns, rows, cellWidth, cellHeight, largestWidth, largestHeight};
  if (graphics_ == TerminalGraphics::Sixel) terminal.rows = std::max(0, rows - 1);
  return terminal;
}

void PixelFrameComposer::Resize(const MonitorMode& monitor, int pageWidth, int pageHeight,
                                const TerminalPixels& terminal) {
  const PixelFit fit = FitPixels(monitor, pageWidth, pageHeight, terminal);
  cellWidth_ = terminal.cellWidth;
  cellHeight_ = terminal.cellHeight;
  whole_ = true;
  if (fit == fit_ && pageWidth == pageWidth_ && pageHeight == pageHeight_) return;
  fit_ = fit;
  pageWidth_ = pageWidth;
  pageHeight_ = pageHeight;
  scaled_.Resize(pageWidth, pageHeight, fit.width, fit.height);
  std::size_t most = 0;
  if (graphics_ == TerminalGraphics::Sixel) {
    sixel_.Reserve(fit.width, fit.height);
    most = sixel_.Capacity();
  } else {
    kitty_.Reserve(fit.width, fit.height);
    most = kitty_.Capacity();
  }
  // Through the passthrough every ESC is doubled; there are a few in each chunk.
  inner_.clear();
  inner_.reserve(most + 256);
  frame_.clear();
  frame_.reserve(insideTmux_ ? most + most / 64 + 512 : 0);
}

PictureCells PixelFrameComposer::Resize(const TerminalShape& terminal, const MonitorMode& monitor,
                                        int pageWidth, int pageHeight) {
  const int cellWidth = terminal.cellKnown ? terminal.cellWidth : 10;
  const int cellHeight = terminal.cellKnown ? terminal.cellHeight : 20;
  Resize(monitor, pageWidth, pageHeight,
         Usable(terminal.columns, terminal.rows, cellWidth, cellHeight, terminal.largestWidth,
                terminal.largestHeight));
  // The picture's cells, rounded out to whole cells.
  return PictureCells{(fit_.width + cellWidth - 1) / cellWidth,
                      (fit_.height + cellHeight - 1) / cellHeight};
}

void PixelFrameComposer::Append(std::string_view bytes) { inner_ += bytes; }

std::string_view PixelFrameComposer::Finish() {
  if (!insideTmux_ || inner_.empty()) return inner_;
  // One passthrough for the whole frame, so that tmux moves no cursor between the move and the
  // picture; the move outside it too, for tmux's own idea of the cursor.
  frame_.clear();
  const std::size_t move = inner_.find('H');
  if (inner_.starts_with("\x1b[") && move != std::string::npos) {
    frame_.append(inner_, 0, move + 1);
  }
  AppendPassthrough(inner_, frame_);
  return frame_;
}

void PixelFrameComposer::AppendMove(int row, int column) {
  char move[32];
  char* end = move;
  const auto number = [&end](int value) {
    char digits[12];
    int count = 0;
    auto rest = static_cast<unsigned>(std::max(value, 0));
    do {
      digits[count++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    while (count > 0) *end++ = digits[--count];
  };
  *end++ = '\x1b';
  *end++ = '[';
  number(row + 1);
  *end++ = ';';
  number(column + 1);
  *end++ = 'H';
  Append({move, static_cast<std::size_t>(end - move)});
}

std::string_view PixelFrameComposer::Compose(const std::uint8_t* page, const PageArea& changed,
                                             const std::array<Rgb, 16>& palette) {
  inner_.clear();
  if (fit_.width == 0 || fit_.height == 0) return {};
  const bool whole = whole_;
  whole_ = false;
  PageArea area = scaled_.Update(page, whole ? PageArea{0, 0, pageWidth_, pageHeight_} : changed);
  if (area.Empty()) return {};
  const int width = scaled_.Width();
  if (graphics_ == TerminalGraphics::Kitty) {
    const std::uint8_t* from = scaled_.Pixels() + static_cast<std::ptrdiff_t>(area.y) * width;
    AppendMove(fit_.row, fit_.column);
    if (whole) {
      // One command, which kitty shows once its last chunk is in. Not in a synchronized update:
      // kitty 0.26 on a busy machine sometimes never shows a whole picture sent in one, right
      // after the screen was cleared.
      Append(kitty_.Place(scaled_.Pixels(), width, fit_.width, fit_.height, palette));
    } else {
      // A part goes in bands, each a command of its own: a synchronized update (mode 2026,
      // which kitty has) shows them together.
      Append("\x1b[?2026h");
      Append(kitty_.Patch(from + area.x, width, area.x, area.y, area.width, area.height, palette));
      Append("\x1b[?2026l");
    }
    return Finish();
  }
  // A sixel picture begins at the top left of the cursor's cell, and mlterm and foot fill the
  // rest of the cells it ends in with their own background: the bands cover whole cells around
  // the change, up to the picture's edge.
  const auto cellEnd = [](int end, int cell, int most) {
    return std::min(most, (end + cell - 1) / cell * cell);
  };
  const int right = cellEnd(area.x + area.width, cellWidth_, fit_.width);
  const int bottom = cellEnd(area.y + area.height, cellHeight_, fit_.height);
  area.x = area.x / cellWidth_ * cellWidth_;
  area.y = area.y / cellHeight_ * cellHeight_;
  AppendMove(fit_.row + area.y / cellHeight_, fit_.column + area.x / cellWidth_);
  const std::uint8_t* from =
      scaled_.Pixels() + static_cast<std::ptrdiff_t>(area.y) * width + area.x;
  Append(sixel_.Encode(from, width, right - area.x, bottom - area.y, palette));
  return Finish();
}
