// The window front end, and the factory's window half.
#include "frontends/window/window_front_end.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontends/stop_request.h"
#include "frontends/window/picture_texture.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_picture.h"

namespace {

// How long a key wait sleeps at most before it looks at the stop requests again.
constexpr int kKeyWaitMilliseconds = 200;

// Before SDL starts: the program's own handlers answer Ctrl-C and SIGTERM, and scaled pictures
// keep sharp pixels.

// Video drivers that show no window on a desktop: nothing at all, or the whole console screen.
bool IsDesktopVideoDriver(const char* driver) {
  if (driver == nullptr) return false;
  for (const char* other : {"dummy", "offscreen", "KMSDRM", "evdev"}) {
    if (SDL_strcasecmp(driver, other) == 0) return false;
  }
  return true;
}

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Whether the environment names a desktop to open a window on, or a video driver chosen by hand.
// Without one, asking SDL only makes its drivers complain on standard error and ends in a driver
// that shows nothing.
bool DesktopNamed() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER"); }

void PrepareSdl() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // An X display and no Wayland one: X alone, so that Wayland's library has nothing to complain
  // about on standard error.
  if (!Set("SDL_VIDEODRIVER") && !Set("WAYLAND_DISPLAY") && Set("DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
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
    : adapter_(&adapter), settings_(settings) {}

WindowFrontEnd::~WindowFrontEnd() { Shutdown(); }

bool WindowFrontEnd::Create(std::string& error) {
  if (!DesktopNamed()) {
    error =
        "cannot open a window: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  PrepareSdl();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!Set("SDL_VIDEODRIVER") && driver != nullptr &&
      (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0)) {
    error = std::string("cannot open a window: SDL found no display, only its '") + driver +
            "' driver, which shows nothing";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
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
  // A pace of its own (--refresh) is kept by the clock alone; otherwise presenting waits for the
  // display's refresh, and the clock keeps the mode's refresh where the display is faster.
  const Uint32 vsync = settings_.refreshHz ? 0 : SDL_RENDERER_PRESENTVSYNC;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, vsync);
  if (renderer_ == nullptr) {
    error = std::string("cannot draw in a window: ") + SDL_GetError();
    return false;
  }
  if (!text_.Open(error)) return false;
  // Shown only now: making the renderer may have put a new window in place of the first one.
  SDL_ShowWindow(window_);
  SDL_StartTextInput();
  ModeChanged(*adapter_);
  return true;
}

void WindowFrontEnd::Shutdown() {
  if (window_ == nullptr && renderer_ == nullptr) return;
  text_.Close();
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_Quit();
}

void WindowFrontEnd::ModeChanged(const Adapter& adapter) {
  const GraphicsMode* mode = adapter.Mode();
  if (mode != nullptr &&
      (picture_ == nullptr || mode->width != pictureWidth_ || mode->height != pictureHeight_)) {
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
    pictureWidth_ = mode->width;
    pictureHeight_ = mode->height;
    picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 pictureWidth_, pictureHeight_);
    pictureCopy_.Forget();
    if (picture_ != nullptr) SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
  }
  if (mode != nullptr) CopyVisualPage();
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
  EndRunIfStopRequested();
  CopyVisualPage();
  Present();
  WaitForNextRefresh(keyboard);
}

void WindowFrontEnd::WaitForKey(const Adapter&, Keyboard& keyboard) {
  if (textChanged_) Present();
  TakeEvents(keyboard);
  while (keyboard.Empty()) {
    EndRunIfStopRequested();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kKeyWaitMilliseconds) != 0) {
      HandleEvent(event, keyboard);
      TakeEvents(keyboard);
    }
  }
}

void WindowFrontEnd::CopyVisualPage() {
  if (adapter_->Mode() == nullptr || picture_ == nullptr) return;
  UploadShownPage(picture_, *adapter_, pictureCopy_);
}

SDL_Rect WindowFrontEnd::ScreenArea() const {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PictureArea area = FourByThreeArea(width, height);
  return SDL_Rect{area.x, area.y, area.width, area.height};
}

void WindowFrontEnd::Present() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
  SDL_RenderClear(renderer_);
  const SDL_Rect area = ScreenArea();
  if (adapter_->InGraphicsMode()) {
    if (picture_ != nullptr) SDL_RenderCopy(renderer_, picture_, nullptr, &area);
  } else {
    text_.Draw(renderer_, adapter_->Text(), area);
    textChanged_ = false;
  }
  SDL_RenderPresent(renderer_);
}

double WindowFrontEnd::PaceHz() const {
  if (settings_.refreshHz) return *settings_.refreshHz;
  // The monitor's refresh in the modes of the time: 60 Hz for 480 lines, 70 Hz for 350 and 200.
  const GraphicsMode* mode = adapter_->Mode();
  return mode != nullptr && mode->height == 480 ? 60.0 : 70.0;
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
  // The pages are due on a steady beat; after a key wait or a slow display the beat starts anew.
  nextFrame_ += period;
  if (nextFrame_ < now) nextFrame_ = now;
  while (true) {
    TakeEvents(keyboard);
    now = SDL_GetPerformanceCounter();
    if (now >= nextFrame_) return;
    const auto milliseconds =
        static_cast<int>(static_cast<double>(nextFrame_ - now) * 1000.0 / frequency);
    if (milliseconds == 0) return;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds) != 0) HandleEvent(event, keyboard);
  }
}

void WindowFrontEnd::TakeEvents(Keyboard& keyboard) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event, keyboard);
}

void WindowFrontEnd::HandleEvent(const SDL_Event& event, Keyboard& keyboard) {
  switch (event.type) {
    case SDL_QUIT: throw RunEnded{0, true, {}};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: throw RunEnded{0, true, {}};
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: Present(); break;
        default: break;
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The textures are lost with the device: the picture's is made and filled anew.
      if (picture_ != nullptr) SDL_DestroyTexture(picture_);
      picture_ = nullptr;
      ModeChanged(*adapter_);
      break;
    case SDL_KEYDOWN: {
      const WindowKey key = TranslateKeyDown(event.key.keysym.sym, event.key.keysym.mod);
      switch (key.action) {
        case WindowKeyAction::Type: keyboard.Push(key.key); break;
        case WindowKeyAction::ToggleFullScreen:
          if (event.key.repeat == 0) ToggleFullScreen();
          break;
        case WindowKeyAction::Close: throw RunEnded{0, true, {}};
        case WindowKeyAction::None: break;
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (const char* text = event.text.text; *text != '\0';) {
        if (const std::uint8_t code = CharacterCodeOf(NextCharacter(text)); code != 0) {
          keyboard.Push(CharacterKey(code));
        }
      }
      break;
    default: break;
  }
}

void WindowFrontEnd::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Present();
}
