// The emulated display adapter: its video modes, video memory divided into pages of 8-bit
// indexed pixels, palettes, line drawing and the text screen. One adapter serves every front end;
// a front end only shows what the adapter holds.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "pc/card.h"
#include "pc/monitor.h"
#include "pc/page_lines.h"
#include "pc/picture.h"
#include "pc/text_picture.h"
#include "pc/text_screen.h"
#include "pc/video_config.h"

// The adapter named on the command line ("vga", "ega", ...), if the name is one.
std::optional<AdapterKind> AdapterKindFromName(std::string_view name);
std::int16_t AdapterCodeOf(AdapterKind kind);
// The video memory of the real card, in kilobytes.
int StandardVideoMemoryKB(AdapterKind kind);

// A graphics mode: its BIOS number and shape.
struct GraphicsMode {
  std::int16_t number;
  std::int16_t width;
  std::int16_t height;
  std::int16_t colours;
  std::int16_t bitsPerPixel;
  std::int16_t textColumns;
  std::int16_t textRows;
};

// The graphics mode with this BIOS number, or nullptr.
const GraphicsMode* FindGraphicsMode(int number);

// What one viewer of the screen (a window's texture, a terminal's cells, a recording's last
// frame) last took of it, for Adapter::TakeShownPage. Each viewer keeps its own and takes pages
// at its own times; a new one, or one that was forgotten, holds nothing.
class ShownPageCopy {
 public:
  // The viewer lost its copy: the next page it takes is new all over.
  void Forget() { mode_ = nullptr; }

 private:
  friend class Adapter;
  const GraphicsMode* mode_ = nullptr;
  std::array<Rgb, 16> palette_{};
  // Where the page taken may hold pixels other than 0, as in the adapter.
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

class Adapter {
 public:
  static constexpr int kMaxVideoMemoryKB = 4096;
  // The lines kept for each page unless more are asked for: more than the cross's largest frame
  // draws (288 lines of each image of the binocular pair and the four axes).
  static constexpr int kPageLineRoom = 640;

  // Reserves memory for every page the adapter can ever show, with room for at least `lineRoom`
  // lines on each (the most a frame of the object shown draws), and for the text mode's picture;
  // nothing is allocated later.
  Adapter(AdapterKind kind, int videoMemoryKB, int lineRoom = kPageLineRoom);
  // The lines each page keeps.
  int LineRoom() const { return lineRoom_; }
  // The adapter as it was made: the start-up text mode with a blank text screen, and no graphics
  // mode ever set.
  void Restart();

  AdapterKind Kind() const { return kind_; }
  int VideoMemoryKB() const { return videoMemoryKB_; }
  // True when the adapter can show the BIOS mode; -1, the start-up text mode, always.
  bool HasMode(int number) const;
  // How many pages of the mode fit in video memory, at least one.
  int PageCountOf(const GraphicsMode& mode) const;

  // Switches modes; a graphics mode starts with every page blank. Returns false, changing
  // nothing, for a mode the adapter lacks. -1 gives back the start-up text mode.
  bool SetMode(int number);
  VideoConfig Config() const;

  bool InGraphicsMode() const { return mode_ != nullptr; }
  // The current graphics mode, or nullptr in the text mode.
  const GraphicsMode* Mode() const { return mode_; }
  int PageCount() const { return pageCount_; }
  int ActivePage() const { return activePage_; }
  int VisualPage() const { return visualPage_; }
  int Colour() const { return colour_; }
  // A page of the current graphics mode (or of the last one, after a return to text). Writing
  // through the second form makes the next clearing of that page clear all of it.
  const std::uint8_t* PagePixels(int page) const;
  std::uint8_t* PagePixels(int page);

  // The picture the screen shows or last showed in a graphics mode: the visual page of the
  // current or most recent graphics mode, or nullptr when no graphics mode was ever set.
  const GraphicsMode* ShownMode() const { return shownMode_; }
  const std::uint8_t* ShownPixels() const;
  // What the monitor shows now: in a graphics mode the visual page, in the text mode the 80 x 25
  // text screen drawn in the card's font (colour 7 light grey on 0 black), drawn again only
  // where the text changed.
  IndexedPicture ScreenPicture() const;
  // The picture a file keeps of the run: the visual page of the current or most recent graphics
  // mode, or the text screen while no graphics mode was ever set.
  IndexedPicture LastPicture() const;
  // How the monitor shows the mode in force (the text mode or a graphics mode): its refresh and
  // the shape of its screen.
  MonitorMode Monitor() const {
    return MonitorModeOf(kind_, mode_ == nullptr ? -1 : mode_->number);
  }
  // The colours of the current (or most recent) graphics mode's colour numbers.
  const std::array<Rgb, 16>& Palette() const { return palette_; }
  // The part of the shown picture that may differ from the one `copy` holds, which then holds
  // the shown picture: every pixel outside it is as it was in the picture taken before. All of
  // the picture when its mode or palette differ from that one's or `copy` holds nothing; empty
  // when no graphics mode was ever set. Needs no work on the pages: it is where either picture
  // may hold pixels other than 0.
  PageArea TakeShownPage(ShownPageCopy& copy) const;
  // The lines drawn on a page of the current (or most recent) graphics mode since it was last
  // cleared; a page written through PagePixels() or given more lines than kPageLineRoom is not
  // complete until it is cleared again.
  PageLines LinesOf(int page) const;
  // The lines of the picture ShownPixels() holds; none, not complete, when no graphics mode was
  // ever set.
  PageLines ShownLines() const;

  void SetActivePage(int page);
  void SetVisualPage(int page);
  void SetColour(int colour) {
    if (mode_ == nullptr) return;
    const int highest = mode_->colours - 1;
    // Read as unsigned, as the card's colour register does: a negative number is above the highest.
    const int chosen =
        static_cast<unsigned>(colour) > static_cast<unsigned>(highest) ? highest : colour;
    if (chosen != colour_) ForgetDrawnLines();
    colour_ = chosen;
  }
  void SetBackground(std::int32_t rgb);
  std::int32_t Background() const { return background_; }
  void SelectPalette(int palette);
  int PaletteNumber() const { return paletteNumber_; }
  // The current position, with the point the program computed before rounding it to (x, y).
  void MoveTo(int x, int y) {
    MoveTo(x, y, ExactPoint{static_cast<double>(x), static_cast<double>(y)});
  }
  void MoveTo(int x, int y, const ExactPoint& exact) {
    currentX_ = x;
    currentY_ = y;
    currentExact_ = exact;
  }
  // A line from the current position to (x, y), which becomes the current position; the page
  // keeps it with its exact end points and the image it belongs to.
  void LineTo(int x, int y) {
    LineTo(x, y, ExactPoint{static_cast<double>(x), static_cast<double>(y)}, LineImage::Ordinary);
  }
  void LineTo(int x, int y, const ExactPoint& exact, LineImage image);
  // The depth the next line is kept with; only its record has it.
  void SetLineDepth(const LineDepth& depth) { nextDepth_ = depth; }
  int CurrentX() const { return currentX_; }
  int CurrentY() const { return currentY_; }
  void ClearActivePage();

  TextScreen& Text() { return text_; }
  const TextScreen& Text() const { return text_; }

 private:
  // The part of a page that may hold pixels other than 0: every other pixel is 0. Clearing a
  // page clears only this rectangle, which is empty when left > right.
  struct DrawnArea {
    int left, top, right, bottom;
  };
  // Empty, and the smallest and largest coordinates merge into it as they are.
  static constexpr DrawnArea kNothingDrawn{INT_MAX, INT_MAX, INT_MIN, INT_MIN};

  // The lines drawn wholly on the active page since it was last cleared, all in the current colour
  // and with nothing else drawn since: drawing one of them again would light no new pixel. A slot
  // holds the last line that hashed to it: its end points, 10 bits each in drawing order, below
  // the table's generation when it was entered; it is valid while that is the table's generation.
  static constexpr int kDrawnLineSlotBits = 9;
  static constexpr int kDrawnLineEndBits = 40;
  static constexpr std::uint64_t kDrawnLineGenerations = std::uint64_t{1}
                                                         << (64 - kDrawnLineEndBits);

  // True when the line, wholly on the page, is in the table; else enters it.
  bool AlreadyDrawn(int x0, int y0, int x1, int y1);
  void ForgetDrawnLines();
  // Every page's lines and drawn-line table forgotten, page 0 active and shown, the current
  // position at the origin: what a mode set or a restart leaves.
  void StartPages();
  // Keeps the line from the current position on the active page's list.
  void KeepLine(int x, int y, const ExactPoint& exact, LineImage image) {
    LineCount& kept = *activeCount_;
    if (kept.count == lineRoom_) [[unlikely]] {
      kept.complete = false;
      return;
    }
    PageLine& line = activeLines_[kept.count++];
    line.from = currentExact_;
    line.to = exact;
    line.x0 = static_cast<std::int16_t>(currentX_);
    line.y0 = static_cast<std::int16_t>(currentY_);
    line.x1 = static_cast<std::int16_t>(x);
    line.y1 = static_cast<std::int16_t>(y);
    line.colour = static_cast<std::uint8_t>(colour_);
    line.image = image;
    line.depth = nextDepth_;
  }
  // The page was cleared: it holds no lines and nothing else.
  void ForgetPageLines(int page);
  // A line with an end point off the page.
  [[gnu::noinline]] void ClippedLine(int x0, int y0, int x1, int y1);
  void LoadPalette();
  std::uint8_t* Page(int page) {
    return memory_.get() + static_cast<std::ptrdiff_t>(page) * pageBytes_;
  }

  AdapterKind kind_;
  int videoMemoryKB_;
  struct FreeMemory {
    void operator()(std::uint8_t* memory) const { std::free(memory); }
  };
  // calloc'd: the system hands out zeroed pages as they are first touched, so that a card's
  // pages cost nothing until a mode uses them.
  std::unique_ptr<std::uint8_t[], FreeMemory> memory_;
  std::vector<DrawnArea> drawn_;  // one for each page the adapter can ever have
  // lineRoom_ lines for each page the adapter can ever have, calloc'd as the pages are.
  int lineRoom_;
  struct FreeLines {
    void operator()(PageLine* lines) const { std::free(lines); }
  };
  std::unique_ptr<PageLine[], FreeLines> lines_;
  struct LineCount {
    int count = 0;
    bool complete = true;
  };
  std::vector<LineCount> lineCounts_;  // one for each page the adapter can ever have
  PageLine* activeLines_ = nullptr;    // the active page's lines and their count
  LineCount* activeCount_ = nullptr;
  const GraphicsMode* mode_ = nullptr;
  const GraphicsMode* shownMode_ = nullptr;
  int pageCount_ = 1;
  int pageBytes_ = 0;
  int activePage_ = 0;
  int visualPage_ = 0;
  LineDepth nextDepth_{};
  int colour_ = 0;
  int currentX_ = 0;
  int currentY_ = 0;
  ExactPoint currentExact_{0, 0};  // the current position before rounding
  int paletteNumber_ = 1;
  std::int32_t background_ = 0;
  std::array<Rgb, 16> palette_{};
  TextScreen text_;
  mutable TextPicture textPicture_;
  std::array<std::uint64_t, std::size_t{1} << kDrawnLineSlotBits> drawnLines_{};
  std::uint64_t drawnLineGeneration_ = 1;
};
