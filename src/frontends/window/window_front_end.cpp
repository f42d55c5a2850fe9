// The window front end: SDL started, the window and its renderer made, the pace of shown pages,
// the window's events done, and the factory's window half.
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
      presenter_(adapter, settings.look == Look::Smooth, settings.binocular),
      input_(adapter, settings.nextObject) {}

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
  presenter_.Attach(window_, renderer_);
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
  // Where OpenGL can only be drawn in software, SDL's software renderer at once: an OpenGL
  // renderer made only to be dropped again leaves its libraries loaded, several times the
  // program's memory.
  if (!EnvironmentHas("SDL_RENDER_DRIVER") && X11WithoutDirectRendering(window_)) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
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
    presenter_.Detach(true);
    renderer_ = nullptr;
    window_ = nullptr;
    return;
  }
  presenter_.Detach(false);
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
  presenter_.CopyScreen();
  presenter_.Present();
}

void WindowFrontEnd::TextCleared(const Adapter&) { presenter_.NoteTextChanged(); }

void WindowFrontEnd::TextLineWritten(const Adapter&, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  presenter_.NoteTextChanged();
}

void WindowFrontEnd::PageShown(const Adapter&, Keyboard& keyboard) {
  input_.PageShown();
  EndRunIfStopRequested();
  presenter_.CopyScreen();
  presenter_.Present();
  WaitForNextRefresh(keyboard);
}

void WindowFrontEnd::WaitForKey(const Adapter&, Keyboard& keyboard) {
  if (presenter_.TextChanged()) presenter_.Present();
  input_.KeyWait(keyboard);
  TakeEvents(keyboard);
  while (keyboard.Empty() && !input_.WayBackAsked()) {
    EndRunIfStopRequested();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kKeyWaitMilliseconds) != 0) {
      HandleEvent(event, keyboard);
      TakeEvents(keyboard);
    }
    EndRunIfX11WindowLost();
  }
  input_.KeyWaitOver();
}

double WindowFrontEnd::PaceHz() const {
  return settings_.refreshHz.value_or(adapter_->Monitor().refreshHz);
}

void WindowFrontEnd::FollowPace() {
  // The display's refresh paces the presents only where it is the mode's own; elsewhere (another
  // rate, a display without one, a pace given on the command line) the clock alone keeps it.
  bool vsync = false;
  const double hz = PaceHz();
  pacer_.SetRate(hz);
  SDL_DisplayMode display{};
  if (!settings_.refreshHz && hz > 0 && window_ != nullptr &&
      SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) == 0 &&
      display.refresh_rate > 0) {
    vsync = std::abs(display.refresh_rate - hz) < 1.0;
  }
  if (vsync != vsync_ && SDL_RenderSetVSync(renderer_, vsync ? 1 : 0) == 0) vsync_ = vsync;
}

void WindowFrontEnd::WaitForNextRefresh(Keyboard& keyboard) {
  using Clock = FramePacer::Clock;
  const FramePacer::Beat beat = pacer_.PageShown(Clock::now());
  // With the display's refresh pacing the presents, the clock only keeps them from running ahead
  // of the beat: the wait ends half a period early and the present waits for the refresh.
  const Clock::time_point waitUntil = vsync_ ? beat.until - pacer_.Period() / 2 : beat.until;
  while (true) {
    TakeEvents(keyboard);
    const Clock::time_point now = Clock::now();
    if (now >= waitUntil) return;
    const double seconds = std::chrono::duration<double>(waitUntil - now).count();
    if (seconds < 0.002) {
      // The rest is shorter than the event wait's millisecond steps.
      std::this_thread::sleep_for(waitUntil - now);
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
  EndRunIfX11WindowLost();
}

void WindowFrontEnd::HandleEvent(const SDL_Event& event, Keyboard& keyboard) {
  switch (input_.Take(event, window_, keyboard)) {
    case WindowRequest::None: break;
    case WindowRequest::Show: presenter_.Present(); break;
    case WindowRequest::ToggleFullScreen: ToggleFullScreen(); break;
    case WindowRequest::ToggleLook: presenter_.ToggleLook(); break;
    case WindowRequest::CycleBinocular: presenter_.CycleLayout(); break;
    case WindowRequest::ResetDevice:
      // The textures are lost with the device: the picture's is made and filled anew.
      presenter_.DeviceReset();
      ModeChanged(*adapter_);
      break;
  }
}

void WindowFrontEnd::ToggleFullScreen() {
  if (ownFullScreen_) {
    SDL_SetWindowSize(window_, windowedPlace_.w, windowedPlace_.h);
    SDL_SetWindowPosition(window_, windowedPlace_.x, windowedPlace_.y);
    ownFullScreen_ = false;
  } else if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    SDL_SetWindowFullscreen(window_, 0);
  } else if (WindowManagerRuns(window_)) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // Without a window manager nobody answers the request for full screen, and SDL would take
    // the window for the display's size while it stays as it is: it covers the display itself.
    SDL_Rect display{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
    SDL_GetWindowPosition(window_, &windowedPlace_.x, &windowedPlace_.y);
    SDL_GetWindowSize(window_, &windowedPlace_.w, &windowedPlace_.h);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    ownFullScreen_ = true;
  }
  presenter_.Present();
}
