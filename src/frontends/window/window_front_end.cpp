// The window front end: the window and its renderer, the picture in both looks, the pace, and
// the factory's window half (its events are in window_events.cpp).
#include "frontends/window/window_front_end.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "frontends/stop_request.h"
#include "frontends/window/argb_picture.h"
#include "frontends/window/texture_update.h"
#include "frontends/window/window_icon.h"
#include "frontends/window/window_x11.h"
#include "pc/adapter.h"

namespace {

// How long a key wait sleeps at most before it looks at the stop requests again.
constexpr int kKeyWaitMilliseconds = 200;
// The smallest window: the 320 x 200 modes' size.
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 200;

// Video drivers that show no window on a desktop: nothing at all, or the whole console screen.
bool IsDesktopVideoDriver(const char* driver) {
  if (driver == nullptr) return false;
  for (const char* other : {"dummy", "offscreen", "KMSDRM", "evdev"}) {
    if (SDL_strcasecmp(driver, other) == 0) return false;
  }
  return true;
}

// True when the environment variable holds a value that is not empty.
bool EnvironmentHas(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Whether the environment names a desktop to open a window on, or a video driver chosen by hand.
// Without one, asking SDL only makes its drivers complain on standard error and ends in a driver
// that shows nothing.
bool DesktopNamed() {
  return EnvironmentHas("DISPLAY") || EnvironmentHas("WAYLAND_DISPLAY") ||
         EnvironmentHas("SDL_VIDEODRIVER");
}

// Before SDL starts: the program's own handlers answer Ctrl-C, SIGTERM and the X display's
// errors, and scaled pictures keep sharp pixels.
void PrepareSdl() {
  InstallX11ErrorHandlers();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The window surface that SDL's software renderer draws on goes to the X server through shared
  // memory, not through OpenGL, which without a GPU is Mesa drawing in software too: ten times
  // the processor time for the same pixels. A hint in the environment still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // An X display and no Wayland one: X alone, so that Wayland's library has nothing to complain
  // about on standard error.
  if (!EnvironmentHas("SDL_VIDEODRIVER") && !EnvironmentHas("WAYLAND_DISPLAY") &&
      EnvironmentHas("DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
}

// True when the renderer draws with the processor where SDL's software renderer would draw the
// same for less: OpenGL carried out by Mesa's llvmpipe or softpipe, as on a machine without a
// GPU (virtual machines, remote desktops, Xvfb).
bool OpenGlInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
      SDL_strncasecmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  // The renderer's context is current; GL_RENDERER names what carries it out.
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const auto* name = reinterpret_cast<const char*>(getString(0x1F01));
  return name != nullptr &&
         (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr);
}

// Whether SDL opens its window on an X display: the x11 driver chosen by hand or by PrepareSdl.
bool X11Chosen() {
  const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return driver != nullptr && SDL_strcasecmp(driver, "x11") == 0;
}

// Where the window is to open, for messages: "on display :0", "on Wayland display wayland-0",
// both where SDL may try both, or "with SDL's video driver 'kmsdrm'".
std::string WhereWindowOpens() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const bool x11Only = X11Chosen();
  const bool waylandOnly = driver != nullptr && SDL_strcasecmp(driver, "wayland") == 0;
  if (driver != nullptr && *driver != '\0' && !x11Only && !waylandOnly) {
    return std::string("with SDL's video driver '") + driver + "'";
  }
  std::string named;
  if (!x11Only && EnvironmentHas("WAYLAND_DISPLAY")) {
    named = std::string("Wayland display ") + wayland;
  }
  if (!waylandOnly && EnvironmentHas("DISPLAY")) {
    named += std::string(named.empty() ? "" : " or ") + "display " + x;
  }
  return named.empty() ? "on a display" : "on " + named;
}

// The window's size at start: a 4:3 window as large as fits the desktop comfortably, at most
// twice 640x480.
void StartSize(int& width, int& height) {
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  height = std::min(960, usable.h * 85 / 100);
  width = height * 4 / 3;
  if (width > usable.w * 9 / 10) {
    width = usable.w * 9 / 10;
    height = width * 3 / 4;
  }
  width = std::max(width, 320);
  height = std::max(height, 240);
}

}  // namespace

// The module's two entry points, looked up by name when the window module is loaded.
extern "C" bool VeltorWindowDisplayAvailable() {
  if (!DesktopNamed()) return false;
  PrepareSdl();
  // An X display that cannot be reached: SDL would only say so on standard error.
  if (X11Chosen() && !X11ConnectionProblem(std::getenv("DISPLAY")).empty()) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (IsDesktopVideoDriver(SDL_GetCurrentVideoDriver())) return true;  // stays up for the window
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

extern "C" FrontEnd* VeltorMakeWindowFrontEnd(const Adapter* adapter,
                                              const FrontEndSettings* settings,
                                              std::string* error) {
  return WindowFrontEnd::Open(*adapter, *settings, *error).release();
}

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Open(const Adapter& adapter,
                                                     const FrontEndSettings& settings,
                                                     std::string& error) {
  std::unique_ptr<WindowFrontEnd> frontEnd(new WindowFrontEnd(adapter, settings));
  if (!frontEnd->Create(error)) return nullptr;
  return frontEnd;
}

WindowFrontEnd::WindowFrontEnd(const Adapter& adapter, const FrontEndSettings& settings)
    : adapter_(&adapter),
      settings_(settings),
      layout_(settings.binocular),
      smooth_(settings.look == Look::Smooth) {}

WindowFrontEnd::~WindowFrontEnd() { Shutdown(); }

bool WindowFrontEnd::Create(std::string& error) {
  if (!DesktopNamed()) {
    error =
        "cannot open a window: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  PrepareSdl();
  // On an X display, the reason it cannot be reached, which SDL does not give ("x11 not
  // available"). A video system already up (the automatic choice's) has reached it.
  if (X11Chosen() && SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    if (!EnvironmentHas("DISPLAY")) {
      error = "cannot open a window: no X display (DISPLAY is not set)";
      return false;
    }
    const std::string problem = X11ConnectionProblem(std::getenv("DISPLAY"));
    if (!problem.empty()) {
      error = "cannot open a window " + WhereWindowOpens() + ": " + problem;
      return false;
    }
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = "cannot open a window " + WhereWindowOpens() + ": " + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!EnvironmentHas("SDL_VIDEODRIVER") && driver != nullptr &&
      (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0)) {
    error = "cannot open a window " + WhereWindowOpens() +
            ": SDL found no display there, only its '" + driver + "' driver, which shows nothing";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  if (!CreateWindowAndRenderer(error)) return false;
  if (!EnvironmentHas("SDL_RENDER_DRIVER") && OpenGlInSoftware(renderer_)) {
    // Without a GPU: SDL's software renderer on the window surface instead, in both looks.
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (!CreateWindowAndRenderer(error)) return false;
  }
  // SDL's software renderer draws on the window surface, where the smooth look draws its lines
  // itself and sends only the part that changed.
  SDL_RendererInfo info{};
  onSurface_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr &&
               SDL_strcasecmp(info.name, "software") == 0;
  // Shown only now: making the renderer may have put a new window in place of the first one.
  SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
  WatchX11Window(window_);
  SDL_ShowWindow(window_);
  SDL_StartTextInput();
  ModeChanged(*adapter_);
  return true;
}

bool WindowFrontEnd::CreateWindowAndRenderer(std::string& error) {
  int width = 0;
  int height = 0;
  StartSize(width, height);
  window_ =
      SDL_CreateWindow("VELTOR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SetProgramIcon(window_);
  // Presenting waits for the display's refresh only while that is the mode's (FollowPace).
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    error = std::string("cannot draw in a window: ") + SDL_GetError();
    return false;
  }
  return true;
}

void WindowFrontEnd::Shutdown() {
  if (window_ == nullptr && renderer_ == nullptr) return;
  if (X11DisplayLost()) {
    // Nothing may call SDL's video functions once the display's connection is lost.
    picture_ = nullptr;
    linesTexture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    return;
  }
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  if (linesTexture_ != nullptr) SDL_DestroyTexture(linesTexture_);
  linesTexture_ = nullptr;
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  SettleX11Errors();
  SDL_Quit();
  StopWatchingX11Window();
}

void WindowFrontEnd::ModeChanged(const Adapter&) {
  FollowPace();
  CopyScreen();
  Present();
}

void WindowFrontEnd::TextCleared(const Adapter&) { textChanged_ = true; }

void WindowFrontEnd::TextLineWritten(const Adapter&, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  textChanged_ = true;
}

void WindowFrontEnd::PageShown(const Adapter&, Keyboard& keyboard) {
  pointer_.PageShown();
  EndRunIfStopRequested();
  CopyScreen();
  Present();
  WaitForNextRefresh(keyboard);
}

void WindowFrontEnd::WaitForKey(const Adapter&, Keyboard& keyboard) {
  if (textChanged_) Present();
  pointer_.KeyWait(keyboard);
  TakeEvents(keyboard);
  while (keyboard.Empty()) {
    EndRunIfStopRequested();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kKeyWaitMilliseconds) != 0) {
      HandleEvent(event, keyboard);
      TakeEvents(keyboard);
    }
    EndRunIfWindowLost();
  }
}

ScreenRequest WindowFrontEnd::Request() const {
  return ScreenRequest{ScreenSource::Monitor, layout_, smooth_};
}

ShownScreen WindowFrontEnd::Outline() const {
  return ScreenComposer::Outline(*adapter_, Request());
}

bool WindowFrontEnd::ShowsLines() const { return Outline().drawsLines; }

void WindowFrontEnd::DrawLines(const SDL_Rect& area) {
  if (linesTexture_ == nullptr || !SmoothFits(area)) {
    if (linesTexture_ != nullptr) SDL_DestroyTexture(linesTexture_);
    ResizeSmooth(area);
    linesPixels_.assign(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h), 0);
    linesTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, area.w, area.h);
  }
  if (linesTexture_ == nullptr) return;
  const int pitch = area.w * static_cast<int>(sizeof(std::uint32_t));
  const PageArea changed = DrawSmooth(ArgbColours(Outline().page), linesPixels_.data(), pitch);
  if (changed.Empty()) return;
  const SDL_Rect rect{changed.x, changed.y, changed.width, changed.height};
  SDL_UpdateTexture(
      linesTexture_, &rect,
      linesPixels_.data() + static_cast<std::ptrdiff_t>(changed.y) * area.w + changed.x, pitch);
}

bool WindowFrontEnd::ShowLinesOnSurface(const SDL_Rect& area, bool newPage) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return false;
  const bool whole = !newPage || surface != linesSurface_ || !SmoothFits(area);
  if (whole) {
    if (!SmoothFits(area)) ResizeSmooth(area);
    ForgetSmooth();
    linesSurface_ = surface;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  const IndexedPicture screen = Outline().page;
  PixelColours colours{};
  for (int i = 0; i < screen.colours && i < 16; ++i) {
    const Rgb c = screen.palette[i];
    colours[static_cast<std::size_t>(i)] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  auto* pixels = static_cast<std::uint32_t*>(surface->pixels) +
                 static_cast<std::ptrdiff_t>(area.y) * (surface->pitch / 4) + area.x;
  const PageArea changed = DrawSmooth(colours, pixels, surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!changed.Empty()) {
    const SDL_Rect rect{area.x + changed.x, area.y + changed.y, changed.width, changed.height};
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }
  return true;
}

void WindowFrontEnd::ShowLines(bool newPage) {
  const SDL_Rect area = ScreenArea();
  if (onSurface_) {
    if (ShowLinesOnSurface(area, newPage)) return;
    onSurface_ = false;
  }
  if (newPage || linesTexture_ == nullptr || !SmoothFits(area)) {
    DrawLines(area);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
  SDL_RenderClear(renderer_);
  if (linesTexture_ != nullptr) SDL_RenderCopy(renderer_, linesTexture_, nullptr, &area);
  SDL_RenderPresent(renderer_);
}

bool WindowFrontEnd::SmoothFits(const SDL_Rect& area) const {
  return lines_.Fits(Outline(), area.w, area.h);
}

void WindowFrontEnd::ResizeSmooth(const SDL_Rect& area) {
  lines_.Resize(Outline(), area.w, area.h);
}

void WindowFrontEnd::ForgetSmooth() { lines_.Forget(); }

PageArea WindowFrontEnd::DrawSmooth(const PixelColours& colours, std::uint32_t* pixels, int pitch) {
  return lines_.Draw(Outline(), colours, pixels, pitch);
}

void WindowFrontEnd::CopyScreen() {
  const ShownScreen screen = composer_.Take(*adapter_, Request(), &pictureCopy_);
  if (screen.drawsLines) {
    linesDue_ = true;
    return;
  }
  const bool laidOut = FollowArea(screen.picture, ScreenArea());
  if (picture_ == nullptr) return;
  textChanged_ = false;
  // A picture at its own size or larger changes only where the screen says; a shrunk one, or a
  // texture made anew, is converted whole.
  if (!laidOut && shrunk_.Width() == screen.picture.width &&
      shrunk_.Height() == screen.picture.height) {
    if (!UploadScreenArea(picture_, screen.picture, screen.changed)) pictureCopy_.Forget();
    return;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(picture_, nullptr, &pixels, &pitch) != 0) {
    pictureCopy_.Forget();
    return;
  }
  shrunk_.Convert(screen.picture, ArgbColours(screen.picture), pixels, pitch);
  SDL_UnlockTexture(picture_);
}

bool WindowFrontEnd::FollowArea(const IndexedPicture& screen, const SDL_Rect& area) {
  if (picture_ != nullptr && screen.width == pageWidth_ && screen.height == pageHeight_ &&
      area.w == areaWidth_ && area.h == areaHeight_) {
    return false;
  }
  const int oldWidth = shrunk_.Width();
  const int oldHeight = shrunk_.Height();
  pageWidth_ = screen.width;
  pageHeight_ = screen.height;
  areaWidth_ = area.w;
  areaHeight_ = area.h;
  shrunk_.Resize(pageWidth_, pageHeight_, areaWidth_, areaHeight_);
  if (picture_ == nullptr || shrunk_.Width() != oldWidth || shrunk_.Height() != oldHeight) {
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
    picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 shrunk_.Width(), shrunk_.Height());
    if (picture_ != nullptr) SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
  }
  pictureCopy_.Forget();
  return true;
}

SDL_Rect WindowFrontEnd::ScreenArea() const {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PageArea area = AreaOnTarget(Outline(), width, height);
  return SDL_Rect{area.x, area.y, area.width, area.height};
}

void WindowFrontEnd::Present() {
  if (ShowsLines()) {
    ShowLines(linesDue_);
    linesDue_ = false;
    EndRunIfWindowLost();
    return;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
  SDL_RenderClear(renderer_);
  const SDL_Rect area = ScreenArea();
  const ShownScreen screen = Outline();
  if (FollowArea(screen.picture, area) || (textChanged_ && !screen.graphics)) {
    CopyScreen();
  }
  if (picture_ != nullptr) SDL_RenderCopy(renderer_, picture_, nullptr, &area);
  SDL_RenderPresent(renderer_);
  EndRunIfWindowLost();
}

double WindowFrontEnd::PaceHz() const {
  return settings_.refreshHz.value_or(adapter_->Monitor().refreshHz);
}

void WindowFrontEnd::FollowPace() {
  // The display's refresh paces the presents only where it is the mode's own; elsewhere (another
  // rate, a display without one, a pace given on the command line) the clock alone keeps it.
  bool vsync = false;
  const double hz = PaceHz();
  SDL_DisplayMode display{};
  if (!settings_.refreshHz && hz > 0 && window_ != nullptr &&
      SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) == 0 &&
      display.refresh_rate > 0) {
    vsync = std::abs(display.refresh_rate - hz) < 1.0;
  }
  if (vsync != vsync_ && SDL_RenderSetVSync(renderer_, vsync ? 1 : 0) == 0) vsync_ = vsync;
}

void WindowFrontEnd::WaitForNextRefresh(Keyboard& keyboard) {
  const double hz = PaceHz();
  if (hz <= 0) {
    TakeEvents(keyboard);
    return;
  }
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const auto period = static_cast<std::uint64_t>(frequency / hz);
  std::uint64_t now = SDL_GetPerformanceCounter();
  // The pages are due on a steady beat, each a period after the one before however late it was
  // shown, so that the movie keeps the mode's time; after a key wait, or where the display fell a
  // whole period behind, the beat starts anew. With the display's refresh pacing the presents,
  // the clock only keeps them from running ahead of the beat: the wait ends half a period early
  // and the present waits for the refresh.
  nextFrame_ += period;
  if (nextFrame_ + period < now) nextFrame_ = now;
  const std::uint64_t waitUntil = vsync_ ? nextFrame_ - period / 2 : nextFrame_;
  while (true) {
    TakeEvents(keyboard);
    now = SDL_GetPerformanceCounter();
    if (now >= waitUntil) return;
    const double seconds = static_cast<double>(waitUntil - now) / frequency;
    if (seconds < 0.002) {
      // The rest is shorter than the event wait's millisecond steps.
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
      continue;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(seconds * 1000.0) - 1) != 0) {
      HandleEvent(event, keyboard);
    }
  }
}

void WindowFrontEnd::TakeEvents(Keyboard& keyboard) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event, keyboard);
  EndRunIfWindowLost();
}

void WindowFrontEnd::EndRunIfWindowLost() {
  if (X11WindowLost()) throw RunEnded{0, true, {}};
}
