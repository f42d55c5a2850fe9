// The window front end: an SDL2 window that is the emulated PC's screen, and its keyboard. It
// shows what the adapter's monitor shows (the text screen in the card's font, or the visual page
// of a graphics mode) as a 4:3 picture with sharp pixels, or in the smooth look the page's lines
// drawn anti-aliased at the window's own resolution; every shown page is paced to the display's
// refresh.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontends/front_end.h"
#include "frontends/front_end_choice.h"
#include "frontends/pointer_keys.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"
#include "present/shown_screen.h"
#include "present/shrunk_picture.h"
#include "present/smooth_screen.h"

class WindowFrontEnd : public FrontEnd {
 public:
  // Opens the window, showing the adapter; nullptr with SDL's reason in `error`.
  static std::unique_ptr<WindowFrontEnd> Open(const Adapter& adapter,
                                              const FrontEndSettings& settings, std::string& error);
  ~WindowFrontEnd() override;

  void ModeChanged(const Adapter& adapter) override;
  void TextCleared(const Adapter& adapter) override;
  // Writes the line to standard output too.
  void TextLineWritten(const Adapter& adapter, std::string_view line) override;
  // Shows the visual page, waits for the next refresh and takes the window's events meanwhile.
  void PageShown(const Adapter& adapter, Keyboard& keyboard) override;
  // Sleeps on the window's events until a key is typed.
  void WaitForKey(const Adapter& adapter, Keyboard& keyboard) override;
  // Closes the window.
  void Shutdown() override;

 private:
  WindowFrontEnd(const Adapter& adapter, const FrontEndSettings& settings);
  bool Create(std::string& error);
  // The hidden window and a renderer for it, as SDL's hints choose it.
  bool CreateWindowAndRenderer(std::string& error);

  // Draws the screen's picture into the window and presents it; copies the text screen first
  // when it changed.
  void Present();
  // Copies the adapter's screen picture into the texture, shrunk to the screen area where that is
  // smaller than the picture; in the smooth look draws the page's lines instead.
  void CopyScreen();
  // What the window asks of the screen: what the monitor shows, in the layout and the look.
  ScreenRequest Request() const;
  // The screen on view without its pixels, as present/ lays it out.
  ShownScreen Outline() const;
  // The smooth look shows the page's lines.
  bool ShowsLines() const;
  // The smooth drawing is laid out for the area and the screen in force; lays it out.
  bool SmoothFits(const SDL_Rect& area) const;
  void ResizeSmooth(const SDL_Rect& area);
  void ForgetSmooth();
  // Draws the page's lines smooth into the area's pixels, each half alone side by side.
  PageArea DrawSmooth(const PixelColours& colours, std::uint32_t* pixels, int pitch);
  // Draws the shown page's lines into the smooth texture, made anew for the area's size.
  void DrawLines(const SDL_Rect& area);
  // Shows the page's lines, drawn anew for a new page, or all of them again (after an expose, a
  // resize, a switch of the look).
  void ShowLines(bool newPage);
  // The same straight on the window surface, for SDL's software renderer; false where the
  // surface cannot take them.
  bool ShowLinesOnSurface(const SDL_Rect& area, bool newPage);
  // Lays the picture out anew when the screen area or the picture's size changed since it was
  // laid out: the texture for the new size, which CopyScreen then fills. True when it did.
  bool FollowArea(const IndexedPicture& screen, const SDL_Rect& area);
  // The part of the window that the 4:3 screen fills.
  SDL_Rect ScreenArea() const;
  // Frames per second to pace shown pages at: the settings' pace, else the monitor's refresh in
  // the mode in force; 0 never waits.
  double PaceHz() const;
  // Lets the display's refresh pace the presents where it is the pace of the mode in force.
  void FollowPace();
  void WaitForNextRefresh(Keyboard& keyboard);
  void TakeEvents(Keyboard& keyboard);
  void HandleEvent(const SDL_Event& event, Keyboard& keyboard);
  // The mouse on a graphics picture: a drag with the left button turns in 3D, with the right
  // button or with Shift into the fourth dimension; the wheel and a pinch zoom.
  void HandlePointer(const SDL_Event& event, Keyboard& keyboard);
  void ToggleFullScreen();
  // Ends the run as the close button does once another client has destroyed the window.
  void EndRunIfWindowLost();

  const Adapter* adapter_;
  FrontEndSettings settings_;
  BinocularLayout layout_;  // F3 cycles
  ScreenComposer composer_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;  // the screen's pixels, shrunk to the screen area
  int pageWidth_ = 0;               // the picture's size and the screen area's that it is made for
  int pageHeight_ = 0;
  int areaWidth_ = 0;
  int areaHeight_ = 0;
  ShrunkPicture shrunk_;
  bool smooth_ = false;                     // the smooth look; F2 switches
  SmoothScreen lines_;                      // the page's lines at the screen area's size
  std::vector<std::uint32_t> linesPixels_;  // lines_ drawn for the texture
  SDL_Texture* linesTexture_ = nullptr;     // lines_ as the renderer shows it
  bool onSurface_ = false;                  // lines_ drawn straight on the window surface
  SDL_Surface* linesSurface_ = nullptr;     // the window surface lines_ was last drawn on
  bool linesDue_ = false;                   // a new page's lines wait to be drawn
  // The page the texture holds, when it holds the page unshrunk and updated only where it changed.
  ShownPageCopy pictureCopy_;
  // Full screen without a window manager: the window moved and sized to cover the display, and
  // its place before.
  bool ownFullScreen_ = false;
  SDL_Rect windowedPlace_{};
  bool textChanged_ = false;     // the text screen changed since it was last copied
  std::uint64_t nextFrame_ = 0;  // when the next shown page is due, in performance-counter ticks
  bool vsync_ = false;           // presenting waits for the display's refresh
  bool dropText_ = false;        // the last press typed its key in place of its text
  PointerKeys pointer_;          // in window coordinates, on the screen area's size
  std::uint8_t dragButton_ = 0;  // the button that holds the drag, 0 for none
  float pinch_ = 0;              // a pinch's spread not yet zoomed for
  bool shiftHeld_ = false;       // Shift is down, as the key events so far tell
};
