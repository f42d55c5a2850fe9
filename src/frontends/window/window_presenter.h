// The window's picture: what the adapter's monitor shows (the text screen in the card's font, or
// the visual page of a graphics mode, or the binocular pair side by side) as a 4:3 picture with
// sharp pixels (scaled sharply where the screen area is no whole multiple of it), or in the smooth
// look the page's lines drawn anti-aliased at the window's own
// resolution. On SDL's software renderer both looks draw straight on the window surface and send
// only the part that changed; elsewhere the picture goes through a texture.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "pc/adapter.h"
#include "present/sharp_scaling.h"
#include "present/shown_screen.h"
#include "present/shrunk_picture.h"
#include "present/smooth_screen.h"

class WindowPresenter {
 public:
  WindowPresenter(const Adapter& adapter, bool smooth, BinocularLayout layout);
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  // Draws in the window with its renderer from now on.
  void Attach(SDL_Window* window, SDL_Renderer* renderer);
  // Lets the textures go (unless the display is lost, when no SDL video function may be called)
  // before the renderer goes.
  void Detach(bool displayLost);
  // The renderer's device was reset: its textures are gone, and made and filled anew.
  void DeviceReset();

  // Copies the adapter's screen picture into the window's picture, shrunk to the screen area
  // where that is smaller than the picture, only the part that changed where it can; in the
  // smooth look marks the page's lines for drawing.
  void CopyScreen();
  // Draws the screen's picture into the window and presents it; copies the text screen first
  // when it changed. Ends the run when another client destroyed the window.
  void Present();
  // The text screen changed since it was last copied.
  void NoteTextChanged() { textChanged_ = true; }
  bool TextChanged() const { return textChanged_; }
  // F2: the other look, shown at once.
  void ToggleLook();
  // F3: the binocular pair's next layout, shown at once.
  void CycleLayout();

 private:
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
  // The screen drawn whole again in the look and layout now chosen.
  void ShowAnew();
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
  // The window surface where the PC's look can be drawn on it: 32-bit pixels in the order of
  // ARGB8888; nullptr elsewhere.
  SDL_Surface* PictureSurface() const;
  // Shows the picture straight on the window surface, for SDL's software renderer: the part of a
  // new picture that changed, scaled sharply, or the whole picture again. False where the surface
  // cannot take it.
  bool ShowPictureOnSurface(const SDL_Rect& area);
  // Draws the part of the picture's pixels that changed, scaled sharply, into the texture of the
  // screen area's size.
  void ScaleIntoTexture();
  // Lays the picture out anew when the screen area or the picture's size changed since it was
  // laid out: the texture (or on the window surface the pixels) for the new size, which
  // CopyScreen then fills. True when it did.
  bool FollowArea(const IndexedPicture& screen, const SDL_Rect& area);
  // The part of the window that the 4:3 screen fills.
  SDL_Rect ScreenArea() const;

  const Adapter* adapter_;
  BinocularLayout layout_;  // F3 cycles
  ScreenComposer composer_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // The screen's pixels, shrunk to the screen area; where the area is no whole multiple of them,
  // scaled sharply to its size.
  SDL_Texture* picture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  bool sharpTexture_ = false;  // the texture is the screen area's size, filled by scaled_
  int pageWidth_ = 0;          // the picture's size and the screen area's that it is made for
  int pageHeight_ = 0;
  int areaWidth_ = 0;
  int areaHeight_ = 0;
  ShrunkPicture shrunk_;
  bool smooth_ = false;                     // the smooth look; F2 switches
  SmoothScreen lines_;                      // the page's lines at the screen area's size
  std::vector<std::uint32_t> linesPixels_;  // lines_ drawn for the texture
  SDL_Texture* linesTexture_ = nullptr;     // lines_ as the renderer shows it
  bool onSurface_ = false;                  // both looks drawn straight on the window surface
  SDL_Surface* linesSurface_ = nullptr;     // the window surface lines_ was last drawn on
  bool linesDue_ = false;                   // a new page's lines wait to be drawn
  // On the window surface, or for a texture scaled sharply: the picture's pixels, the part of
  // them that changed since they were last shown, and the surface they were last shown on whole.
  std::vector<std::uint32_t> picturePixels_;
  PageArea pictureDue_;
  bool pictureNew_ = false;   // a new picture was copied since the last showing
  bool pictureWhole_ = true;  // the next showing draws the whole picture
  SDL_Surface* pictureSurface_ = nullptr;
  SharpScaling scaled_;  // the picture's pixels scaled into the screen area
  // The page the picture holds, when it holds the page unshrunk and updated only where it changed.
  ShownPageCopy pictureCopy_;
  bool textChanged_ = false;  // the text screen changed since it was last copied
};
