// The screen to show, decided once for every front end, recording and file writer: from the
// shown page (its pixels and lines), its monitor, the binocular layout and the look, the picture
// (the page, the binocular pair side by side, or the text screen), its shape, the part that
// changed and the lines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "pc/adapter.h"
#include "pc/monitor.h"
#include "pc/page_lines.h"
#include "pc/picture.h"
#include "pc/text_screen.h"
#include "present/stereo_pair.h"

// Which picture of the adapter a screen is made of.
enum class ScreenSource : std::uint8_t {
  // What the monitor shows now: the visual page of a graphics mode, or the text screen.
  Monitor,
  // The picture a file keeps of the run (Adapter::LastPicture).
  Kept,
  // The same, except that in a side-by-side layout a graphics page without the pair is centred in
  // a picture of the pair's size, so that a recording keeps one size while the pair comes and
  // goes.
  KeptSteadyWidth,
};

// What a viewer asks the screen to be.
struct ScreenRequest {
  ScreenSource source = ScreenSource::Monitor;
  BinocularLayout layout = BinocularLayout::Colours;
  bool smooth = false;  // the smooth look: a page's lines drawn at the screen's own resolution
};

struct ShownScreen {
  // The page, or the text screen in the card's font, as the adapter holds it: one half's size.
  IndexedPicture page;
  // What is shown in pixels: the page, or the pair side by side drawn from its lines (twice the
  // page's width). ScreenComposer::Outline and a screen that draws its lines give its size only,
  // with no pixels.
  IndexedPicture picture;
  const TextScreen* text;  // the text screen, when that is what is shown; else nullptr
  // The page's lines; not complete where only its pixels show it (the text screen among them).
  PageLines lines;
  // Side by side: the image of the left half and of the right one, each drawn alone in the first
  // image's colour with the axes over it. Absent: the page as it is.
  std::optional<std::array<LineImage, 2>> halves;
  MonitorMode monitor;  // the page's monitor: its refresh and its screen's shape
  // The picture's shape on a screen, width to height: the monitor's, or two of its screens side
  // by side for a picture twice the page's width (4:3, 8:3).
  int aspectWidth;
  int aspectHeight;
  // The part of `picture` that may differ from the picture the viewer took before: all of it
  // where the viewer keeps no copy, empty where nothing is taken.
  PageArea changed;
  // The smooth look draws the page's lines rather than showing its pixels: it is asked for, a
  // graphics page is shown and its lines are all it holds.
  bool drawsLines;
  bool graphics;  // a graphics page, not the text screen

  // The monitor as it shows this screen: its refresh, and the screen's shape.
  MonitorMode Shape() const { return MonitorMode{monitor.refreshHz, aspectWidth, aspectHeight}; }
};

// The largest part of a target of width x height that the screen fills in its shape, centred.
inline PageArea AreaOnTarget(const ShownScreen& screen, int width, int height) {
  return MonitorArea(screen.Shape(), width, height);
}

// The screen's lines as those of one page of the picture's size, for drawing by their exact end
// points (smooth, or as vectors): the page's own, or side by side both halves' (PairLines).
// `room` must have room for twice the page's lines.
PageLines ScreenLines(const ShownScreen& screen, PageLine* room);

class ScreenComposer {
 public:
  // Reserves the pair for the largest page; nothing is allocated later.
  ScreenComposer() = default;

  // The screen as the request makes it, with its pixels composed unless it draws its lines. With
  // `copy`, what one viewer took of the screen before: `changed` is the part that may differ
  // from it, and it then holds this picture (nothing is taken of lines drawn, of the text screen
  // or of the pair: `copy` is forgotten and all of the picture changed).
  ShownScreen Take(const Adapter& adapter, const ScreenRequest& request,
                   ShownPageCopy* copy = nullptr);
  // The same without composing any pixels or taking the page: its size, shape and lines, for
  // laying a screen out.
  static ShownScreen Outline(const Adapter& adapter, const ScreenRequest& request);

 private:
  StereoPair pair_;
};
