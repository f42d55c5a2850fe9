// The screen to show, composed from the adapter's picture, its lines and its monitor.
#include "present/shown_screen.h"

// Works out what a front end shows: the page's pixels, a double-width pair, or lines it draws
// itself. Outline settles the mode, lines, halves and sizes without composing pixels; Take starts
// from that and adds the pixels and the changed area. ScreenLines then gives the lines that match
// the outline, using the caller's `room` only when the screen has halves.
PageLines ScreenLines(const ShownScreen& screen, PageLine* room) {
  if (!screen.halves) return screen.lines;
  return PairLines(screen.lines, *screen.halves, screen.page.width, room);
}

ShownScreen ScreenComposer::Outline(const Adapter& adapter, const ScreenRequest& request) {
  ShownScreen screen{};
  if (request.source == ScreenSource::Monitor) {
    screen.graphics = adapter.InGraphicsMode();
    screen.page = adapter.ScreenPicture();
    screen.monitor = adapter.Monitor();
  } else {
    const GraphicsMode* shown = adapter.ShownMode();
    screen.graphics = shown != nullptr;
    screen.page = adapter.LastPicture();
    // With no graphics mode shown, -1 asks for the text mode's monitor.
    screen.monitor = MonitorModeOf(adapter.Kind(), shown == nullptr ? -1 : shown->number);
  }
  screen.text = screen.graphics ? nullptr : &adapter.Text();
  screen.lines = screen.graphics ? adapter.ShownLines() : PageLines{};
  const bool fits = screen.graphics && StereoPair::Fits(screen.page);
  if (fits && ShownSideBySide(screen.lines, request.layout)) {
    screen.halves =
        std::array<LineImage, 2>{LeftHalfImage(request.layout), RightHalfImage(request.layout)};
  }
  // The steady width stays doubled even when the lines shown do not call for two halves, unless
  // the layout is Colours.
  const bool wide =
      screen.halves.has_value() || (request.source == ScreenSource::KeptSteadyWidth && fits &&
                                    request.layout != BinocularLayout::Colours);
  screen.picture = screen.page;
  screen.picture.pixels = nullptr;
  if (wide) screen.picture.width *= 2;
  // Both width and shape double: 640x350 at 4:3 becomes 1280x350 at 8:3, so each half keeps its
  // proportions.
  screen.aspectWidth = wide ? 2 * screen.monitor.aspectWidth : screen.monitor.aspectWidth;
  screen.aspectHeight = screen.monitor.aspectHeight;
  // An incomplete list would lose pixels that only the page holds.
  screen.drawsLines = request.smooth && screen.graphics && screen.lines.complete;
  return screen;
}

ShownScreen ScreenComposer::Take(const Adapter& adapter, const ScreenRequest& request,
                                 ShownPageCopy* copy) {
  ShownScreen screen = Outline(adapter, request);
  if (screen.drawsLines) {
    // No pixels are handed over on this path: picture.pixels stays null.
    if (copy != nullptr) copy->Forget();
    return screen;
  }
  const bool wide = screen.picture.width != screen.page.width;
  if (!wide) {
    screen.picture = screen.page;
  } else if (request.source == ScreenSource::KeptSteadyWidth) {
    screen.picture = pair_.ComposeWide(screen.page, screen.lines, request.layout, true);
  } else {
    // Wide without the steady width means that halves is set.
    screen.picture = pair_.Compose(screen.page, screen.lines, request.layout);
  }
  const PageArea whole{0, 0, screen.picture.width, screen.picture.height};
  // Without a copy there is nothing to compare with, so everything counts as changed.
  if (copy == nullptr) {
    screen.changed = whole;
  } else if (!screen.graphics || wide) {
    // The text screen and the pair are made anew for each picture: all of it may change.
    copy->Forget();
    screen.changed = whole;
  } else {
    screen.changed = adapter.TakeShownPage(*copy);
  }
  return screen;
}
