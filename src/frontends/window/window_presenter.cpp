// The window's picture in both looks: through the renderer's textures, or on SDL's software
// renderer straight on the window surface, each time only the part that changed.
#include "frontends/window/window_presenter.h"

#include <algorithm>
#include <cstddef>

#include "frontends/window/argb_picture.h"
#include "frontends/window/texture_update.h"
#include "frontends/window/window_x11.h"

// Shows the adapter's screen in a window along one of two routes, the window surface or a renderer
// texture. CopyScreen takes the screen into picturePixels_ or picture_ and notes what changed, or
// only sets linesDue_ when the screen is drawn as lines; Present then draws and sends it. Both go
// through FollowArea, which lays the buffers out again when a size has changed, so a resize
// between a copy and a showing is caught. Attach must come before either, and Detach before the
// renderer is destroyed.
WindowPresenter::WindowPresenter(const Adapter& adapter, bool smooth, BinocularLayout layout)
    : adapter_(&adapter), layout_(layout), smooth_(smooth) {}

// The textures belong to the renderer, so it must still exist here unless Detach ran before; a
// second Detach finds null pointers and destroys nothing.
WindowPresenter::~WindowPresenter() { Detach(false); }

void WindowPresenter::Attach(SDL_Window* window, SDL_Renderer* renderer) {
  window_ = window;
  renderer_ = renderer;
  // SDL's software renderer draws on the window surface, where both looks draw themselves and
  // send only the part that changed.
  SDL_RendererInfo info{};
  // A failed query chooses the texture route. The choice can still change later: ShowLines and
  // Present clear the flag when the surface cannot be used.
  onSurface_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr &&
               SDL_strcasecmp(info.name, "software") == 0;
}

void WindowPresenter::Detach(bool displayLost) {
  if (!displayLost) {
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
    if (linesTexture_ != nullptr) SDL_DestroyTexture(linesTexture_);
  }
  picture_ = nullptr;
  linesTexture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

// The null textures and the empty pixels are what FollowArea and ShowLines test, so the next copy
// or showing builds them again on either route.
void WindowPresenter::DeviceReset() {
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  if (linesTexture_ != nullptr) SDL_DestroyTexture(linesTexture_);
  linesTexture_ = nullptr;
  picturePixels_.clear();
}

void WindowPresenter::ToggleLook() {
  smooth_ = !smooth_;
  ShowAnew();
}

void WindowPresenter::CycleLayout() {
  layout_ = NextBinocularLayout(layout_);
  ShowAnew();
}

void WindowPresenter::ShowAnew() {
  // Each look's picture is brought up to date only while it is shown.
  pictureCopy_.Forget();
  ForgetSmooth();
  // With no surface remembered, the comparisons in the surface routes fail, and the next showing
  // clears and sends the whole window instead of a changed part.
  linesSurface_ = nullptr;
  pictureSurface_ = nullptr;
  CopyScreen();
  Present();
}

ScreenRequest WindowPresenter::Request() const {
  return ScreenRequest{ScreenSource::Monitor, layout_, smooth_};
}

ShownScreen WindowPresenter::Outline() const {
  return ScreenComposer::Outline(*adapter_, Request());
}

bool WindowPresenter::ShowsLines() const { return Outline().drawsLines; }

void WindowPresenter::DrawLines(const SDL_Rect& area) {
  if (linesTexture_ == nullptr || !SmoothFits(area)) {
    if (linesTexture_ != nullptr) SDL_DestroyTexture(linesTexture_);
    ResizeSmooth(area);
    linesPixels_.assign(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h), 0);
    linesTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, area.w, area.h);
  }
  if (linesTexture_ == nullptr) return;
  const int pitch = area.w * static_cast<int>(sizeof(std::uint32_t));
  // linesPixels_ keeps the earlier drawing between calls, so only the part reported as changed has
  // to go to the texture.
  const PageArea changed = DrawSmooth(ArgbColours(Outline().page), linesPixels_.data(), pitch);
  if (changed.Empty()) return;
  const SDL_Rect rect{changed.x, changed.y, changed.width, changed.height};
  // The source pointer counts pixels, the pitch counts bytes: in an area 640 wide, a change at x
  // 10, y 2 starts at pixel 2 * 640 + 10 = 1290, with a pitch of 2560.
  SDL_UpdateTexture(
      linesTexture_, &rect,
      linesPixels_.data() + static_cast<std::ptrdiff_t>(changed.y) * area.w + changed.x, pitch);
}

bool WindowPresenter::ShowLinesOnSurface(const SDL_Rect& area, bool newPage) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return false;
  // Without a new page the call comes from an expose, a resize or a switch, where the window's old
  // content cannot be relied on.
  const bool whole = !newPage || surface != linesSurface_ || !SmoothFits(area);
  if (whole) {
    if (!SmoothFits(area)) ResizeSmooth(area);
    // The fill below wipes the lines drawn before, so lines_ must not count them as still there.
    ForgetSmooth();
    linesSurface_ = surface;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  const IndexedPicture screen = Outline().page;
  // Any 32-bit channel order is accepted here, so the colours are mapped through the surface's own
  // format. Numbers beyond the palette stay 0.
  PixelColours colours{};
  for (int i = 0; i < screen.colours && i < 16; ++i) {
    const Rgb c = screen.palette[i];
    colours[static_cast<std::size_t>(i)] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  // The surface's pitch is in bytes and may exceed the visible width, so it is divided by 4 to
  // step a pointer to 32-bit pixels.
  auto* pixels = static_cast<std::uint32_t*>(surface->pixels) +
                 static_cast<std::ptrdiff_t>(area.y) * (surface->pitch / 4) + area.x;
  const PageArea changed = DrawSmooth(colours, pixels, surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!changed.Empty()) {
    // The change is relative to the screen area and the window wants its own coordinates: with the
    // area at x 80, a change at x 10 is sent from x 90.
    const SDL_Rect rect{area.x + changed.x, area.y + changed.y, changed.width, changed.height};
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }
  return true;
}

void WindowPresenter::ShowLines(bool newPage) {
  const SDL_Rect area = ScreenArea();
  if (onSurface_) {
    if (ShowLinesOnSurface(area, newPage)) return;
    onSurface_ = false;
  }
  // An expose at an unchanged size skips the drawing and shows the existing texture again.
  if (newPage || linesTexture_ == nullptr || !SmoothFits(area)) {
    DrawLines(area);
  }
  // The back buffer's content is undefined after a present, so each showing clears it and copies
  // the whole texture.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
  SDL_RenderClear(renderer_);
  if (linesTexture_ != nullptr) SDL_RenderCopy(renderer_, linesTexture_, nullptr, &area);
  SDL_RenderPresent(renderer_);
}

bool WindowPresenter::SmoothFits(const SDL_Rect& area) const {
  return lines_.Fits(Outline(), area.w, area.h);
}

void WindowPresenter::ResizeSmooth(const SDL_Rect& area) {
  lines_.Resize(Outline(), area.w, area.h);
}

void WindowPresenter::ForgetSmooth() { lines_.Forget(); }

PageArea WindowPresenter::DrawSmooth(const PixelColours& colours, std::uint32_t* pixels,
                                     int pitch) {
  return lines_.Draw(Outline(), colours, pixels, pitch);
}

void WindowPresenter::CopyScreen() {
  const ShownScreen screen = composer_.Take(*adapter_, Request(), &pictureCopy_);
  if (screen.drawsLines) {
    // Nothing is drawn yet: Present reads the page from the adapter when it draws the lines.
    linesDue_ = true;
    return;
  }
  // This must come before the test of the route below, since it sets sharpTexture_ and makes the
  // buffers. Take has already run, so after a new layout its changed part may be too small, and
  // the picture is converted whole.
  const bool laidOut = FollowArea(screen.picture, ScreenArea());
  // On the window surface, or for a texture scaled sharply, the picture's pixels are kept here.
  const bool inPixels = onSurface_ || sharpTexture_;
  if (inPixels ? picturePixels_.empty() : picture_ == nullptr) return;
  textChanged_ = false;
  pictureNew_ = true;
  // A picture at its own size or larger changes only where the screen says; a shrunk one, or a
  // texture made anew, is converted whole.
  const bool inPart = !laidOut && shrunk_.Width() == screen.picture.width &&
                      shrunk_.Height() == screen.picture.height;
  if (inPixels) {
    const int pitch = shrunk_.Width() * static_cast<int>(sizeof(std::uint32_t));
    if (!inPart) {
      shrunk_.Convert(screen.picture, ArgbColours(screen.picture), picturePixels_.data(), pitch);
      pictureDue_ = PageArea{0, 0, shrunk_.Width(), shrunk_.Height()};
      return;
    }
    const PageArea& changed = screen.changed;
    if (changed.Empty()) return;
    IndexedAreaToArgb(screen.picture, changed,
                      picturePixels_.data() +
                          static_cast<std::ptrdiff_t>(changed.y) * shrunk_.Width() + changed.x,
                      pitch);
    // Several copies may come before one showing, so the parts add up; replacing the old part
    // would leave its pixels unsent.
    pictureDue_ = Union(pictureDue_, changed);
    return;
  }
  if (inPart) {
    // After a failed upload the texture lacks this change, so the copy must no longer pass for
    // what the texture holds.
    if (!UploadScreenArea(picture_, screen.picture, screen.changed)) pictureCopy_.Forget();
    return;
  }
  void* pixels = nullptr;
  int pitch = 0;
  // A locked texture is write-only and its old pixels are not kept, so Convert has to write all of
  // it.
  if (SDL_LockTexture(picture_, nullptr, &pixels, &pitch) != 0) {
    pictureCopy_.Forget();
    return;
  }
  shrunk_.Convert(screen.picture, ArgbColours(screen.picture), pixels, pitch);
  SDL_UnlockTexture(picture_);
}

bool WindowPresenter::FollowArea(const IndexedPicture& screen, const SDL_Rect& area) {
  const bool laidOut = onSurface_ ? !picturePixels_.empty() : picture_ != nullptr;
  if (laidOut && screen.width == pageWidth_ && screen.height == pageHeight_ &&
      area.w == areaWidth_ && area.h == areaHeight_) {
    return false;
  }
  pageWidth_ = screen.width;
  pageHeight_ = screen.height;
  areaWidth_ = area.w;
  areaHeight_ = area.h;
  shrunk_.Resize(pageWidth_, pageHeight_, areaWidth_, areaHeight_);
  scaled_.Resize(shrunk_.Width(), shrunk_.Height(), area.w, area.h);
  // At a whole multiple the renderer scales the texture by the nearest pixel; at another scale
  // the texture is the screen area's size, scaled sharply here.
  sharpTexture_ = !onSurface_ && !scaled_.Whole();
  if (onSurface_ || sharpTexture_) {
    picturePixels_.assign(
        static_cast<std::size_t>(shrunk_.Width()) * static_cast<std::size_t>(shrunk_.Height()),
        0xFF000000u);
    // A part noted under the old layout has coordinates that no longer apply; the whole picture is
    // due instead.
    pictureDue_ = PageArea{};
    pictureWhole_ = true;
  } else {
    picturePixels_.clear();
  }
  if (!onSurface_) {
    const int width = sharpTexture_ ? area.w : shrunk_.Width();
    const int height = sharpTexture_ ? area.h : shrunk_.Height();
    // With sharp scaling the texture has the area's size, so a page of another size can reuse it.
    if (picture_ == nullptr || width != textureWidth_ || height != textureHeight_) {
      if (picture_ != nullptr) SDL_DestroyTexture(picture_);
      picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   width, height);
      if (picture_ != nullptr) SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
      // The size is recorded even if the creation failed; the null picture_ alone makes the next
      // call try again.
      textureWidth_ = width;
      textureHeight_ = height;
    }
  }
  // When Present lays out, the CopyScreen that follows finds the layout in place and may convert
  // in part. Forgetting the page keeps that part from being measured against pixels that are gone.
  pictureCopy_.Forget();
  return true;
}

// The masks matter because picturePixels_ is already ARGB and is drawn here without mapping its
// colours, unlike the lines.
SDL_Surface* WindowPresenter::PictureSurface() const {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->format->BytesPerPixel != 4 ||
      surface->format->Rmask != 0x00FF0000u || surface->format->Gmask != 0x0000FF00u ||
      surface->format->Bmask != 0x000000FFu) {
    return nullptr;
  }
  return surface;
}

bool WindowPresenter::ShowPictureOnSurface(const SDL_Rect& area) {
  SDL_Surface* surface = PictureSurface();
  if (surface == nullptr) return false;
  const ShownScreen screen = Outline();
  // Changed text is copied only now, at the showing; a graphics page waits for a call of
  // CopyScreen.
  if (FollowArea(screen.picture, area) || (textChanged_ && !screen.graphics)) {
    CopyScreen();
  }
  // A new page sends only what changed; anything else (an expose, a resize, a new surface, the
  // other look before) the whole window.
  const bool whole = !pictureNew_ || pictureWhole_ || surface != pictureSurface_;
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  const PageArea part = whole ? PageArea{0, 0, shrunk_.Width(), shrunk_.Height()} : pictureDue_;
  // The part is in the picture's pixels, the target in the screen area's, so the offsets below are
  // added to the area's corner.
  PageArea drawn = picturePixels_.empty() ? PageArea{} : scaled_.Target(part);
  if (!drawn.Empty()) {
    auto* origin = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                                    static_cast<std::ptrdiff_t>(area.y + drawn.y) *
                                                        surface->pitch) +
                   area.x + drawn.x;
    const int pitch = shrunk_.Width() * static_cast<int>(sizeof(std::uint32_t));
    drawn = scaled_.Draw(picturePixels_.data(), pitch, part, origin, surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!drawn.Empty()) {
    const SDL_Rect rect{area.x + drawn.x, area.y + drawn.y, drawn.width, drawn.height};
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }
  // These are settled only after the drawing succeeded; an earlier return of false leaves the
  // change still due.
  pictureSurface_ = surface;
  pictureWhole_ = false;
  pictureNew_ = false;
  pictureDue_ = PageArea{};
  return true;
}

void WindowPresenter::ScaleIntoTexture() {
  // With nothing new, the texture still holds the last scaled picture, and an expose only needs it
  // copied again.
  if (picture_ == nullptr || picturePixels_.empty() || (!pictureNew_ && !pictureWhole_)) return;
  const PageArea part =
      pictureWhole_ ? PageArea{0, 0, shrunk_.Width(), shrunk_.Height()} : pictureDue_;
  const PageArea target = scaled_.Target(part);
  if (!target.Empty()) {
    const SDL_Rect rect{target.x, target.y, target.width, target.height};
    void* rows = nullptr;
    int pitch = 0;
    // Only the target is locked, so the rows start at its top left pixel. On failure the flags
    // stay set and the next showing tries again.
    if (SDL_LockTexture(picture_, &rect, &rows, &pitch) != 0) return;
    scaled_.Draw(picturePixels_.data(), shrunk_.Width() * static_cast<int>(sizeof(std::uint32_t)),
                 part, static_cast<std::uint32_t*>(rows), pitch);
    SDL_UnlockTexture(picture_);
  }
  pictureWhole_ = false;
  pictureNew_ = false;
  pictureDue_ = PageArea{};
}

SDL_Rect WindowPresenter::ScreenArea() const {
  int width = 0;
  int height = 0;
  // This is the size in pixels, which can differ from the window's size on a high-density display.
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PageArea area = AreaOnTarget(Outline(), width, height);
  return SDL_Rect{area.x, area.y, area.width, area.height};
}

void WindowPresenter::Present() {
  if (ShowsLines()) {
    ShowLines(linesDue_);
    // Cleared before the check below, which may throw to end the run.
    linesDue_ = false;
    EndRunIfX11WindowLost();
    return;
  }
  if (onSurface_) {
    if (ShowPictureOnSurface(ScreenArea())) {
      EndRunIfX11WindowLost();
      return;
    }
    // The surface cannot take the picture: the renderer shows it from a texture from now on.
    onSurface_ = false;
    // On the texture route FollowArea looks at picture_ instead; while that is null it lays out
    // anew, and CopyScreen fills the texture in this same showing.
    picturePixels_.clear();
    pictureCopy_.Forget();
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
  SDL_RenderClear(renderer_);
  const SDL_Rect area = ScreenArea();
  const ShownScreen screen = Outline();
  if (FollowArea(screen.picture, area) || (textChanged_ && !screen.graphics)) {
    CopyScreen();
  }
  // The order counts: the copy updates picturePixels_, this scales them into the texture, and only
  // then is the texture drawn.
  if (sharpTexture_) ScaleIntoTexture();
  // Without a texture the window is still presented, black.
  if (picture_ != nullptr) SDL_RenderCopy(renderer_, picture_, nullptr, &area);
  SDL_RenderPresent(renderer_);
  EndRunIfX11WindowLost();
}
