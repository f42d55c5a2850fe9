// The window's events: the close button and the window manager's requests, exposure and resizing,
// keys (typed into the keyboard, or the window's own: full screen, the look, the pair's layout),
// and the pointer, whose drags, wheel and pinches type the keys they stand for.
#include "frontends/window/window_input.h"

#include "frontends/window/window_keys.h"
#include "frontends/window/window_x11.h"
#include "pc/run_ended.h"

namespace {

// How far two fingers spread or close (as a part of the touch pad's size) for one zoom step.
constexpr float kPinchStep = 0.05f;

}  // namespace

WindowRequest WindowInput::Take(const SDL_Event& event, SDL_Window* window, Keyboard& keyboard) {
  switch (event.type) {
    case SDL_QUIT: throw RunEnded{0, true, {}};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: throw RunEnded{0, true, {}};
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: return WindowRequest::Show;
        default: break;
      }
      break;
    case SDL_RENDER_DEVICE_RESET: return WindowRequest::ResetDevice;
    case SDL_KEYUP: shiftHeld_ = (event.key.keysym.mod & KMOD_SHIFT) != 0; break;
    case SDL_KEYDOWN: {
      shiftHeld_ = (event.key.keysym.mod & KMOD_SHIFT) != 0;
      dropText_ = false;
      if (dropHeldPress_) {
        dropHeldPress_ = false;
        dropText_ = true;
        break;
      }
      const WindowKey key = TranslateKeyDown(event.key.keysym.sym, event.key.keysym.mod);
      switch (key.action) {
        case WindowKeyAction::Type: objectKeys_.Type(key.key, keyboard, waitingForKey_); break;
        case WindowKeyAction::TypeInsteadOfText: {
          // SDL queues a press's text right behind the press.
          SDL_Event next;
          if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
              next.type == SDL_TEXTINPUT) {
            const char* text = next.text.text;
            if (!TextBelongsToKey(key, event.key.keysym.mod, NextCharacter(text))) break;
          }
          objectKeys_.Type(key.key, keyboard, waitingForKey_);
          dropText_ = true;
          break;
        }
        case WindowKeyAction::TakeBack:
          if (wayBack_ == nullptr) {
            objectKeys_.Type(key.key, keyboard, waitingForKey_);
          } else {
            wayBack_->TakeBackKey(keyboard);
          }
          break;
        case WindowKeyAction::StopMovie:
          // A held Esc stops the movie once, and types nothing after.
          if (event.key.repeat != 0 && wayBack_ != nullptr) break;
          if (wayBack_ == nullptr || !wayBack_->StopMovie(keyboard)) {
            objectKeys_.Type(key.key, keyboard, waitingForKey_);
          }
          break;
        case WindowKeyAction::ToggleFullScreen:
          if (event.key.repeat == 0) return WindowRequest::ToggleFullScreen;
          break;
        case WindowKeyAction::ToggleLook:
          if (event.key.repeat == 0) return WindowRequest::ToggleLook;
          break;
        case WindowKeyAction::CycleBinocular:
          if (event.key.repeat == 0) return WindowRequest::CycleBinocular;
          break;
        case WindowKeyAction::NextObject:
          if (event.key.repeat == 0) objectKeys_.Type(key.key, keyboard, waitingForKey_);
          break;
        case WindowKeyAction::Close: throw RunEnded{0, true, {}};
        case WindowKeyAction::None: break;
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_MULTIGESTURE: Point(event, window, keyboard); break;
    case SDL_SYSWMEVENT:
      if (NoteX11Event(event.syswm.msg)) {
        // The press of a key held before the window had the focus: SDL queues its key event and
        // text right behind it.
        SDL_Event next;
        dropHeldPress_ =
            SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_KEYDOWN;
      }
      break;
    case SDL_TEXTINPUT:
      if (dropText_) {
        dropText_ = false;
        break;
      }
      for (const char* text = event.text.text; *text != '\0';) {
        if (const std::uint8_t code = CharacterCodeOf(NextCharacter(text)); code != 0) {
          objectKeys_.Type(CharacterKey(code), keyboard, waitingForKey_);
        }
      }
      break;
    default: break;
  }
  return WindowRequest::None;
}

void WindowInput::Point(const SDL_Event& event, SDL_Window* window, Keyboard& keyboard) {
  if (event.type == SDL_MOUSEBUTTONUP) {
    if (event.button.button == dragButton_) {
      pointer_.Release();
      dragButton_ = 0;
    }
    return;
  }
  if (!adapter_->InGraphicsMode()) return;
  // The steps follow the screen area's size in the window's own coordinates, which the mouse's
  // are in.
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const PageArea area = MonitorArea(adapter_->Monitor(), width, height);
  pointer_.SetPictureSize(area.width, area.height);
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
      const Uint8 button = event.button.button;
      if (button != SDL_BUTTON_LEFT && button != SDL_BUTTON_RIGHT) break;
      // Shift as the key events before this press left it: SDL's own modifier state is already
      // that of the last event it collected, which may come after the press.
      const bool fourth = button == SDL_BUTTON_RIGHT || shiftHeld_;
      pointer_.Press(event.button.x, event.button.y, fourth);
      dragButton_ = button;
      break;
    }
    case SDL_MOUSEMOTION: pointer_.Move(event.motion.x, event.motion.y, keyboard); break;
    case SDL_MOUSEWHEEL: {
      // Up is away from the user, towards the screen, unless the system flips the wheel.
      const int notches =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (notches != 0) pointer_.Wheel(notches, keyboard);
      break;
    }
    case SDL_MULTIGESTURE: {
      pinch_ += event.mgesture.dDist;
      const int steps = static_cast<int>(pinch_ / kPinchStep);
      pinch_ -= static_cast<float>(steps) * kPinchStep;
      if (steps != 0) pointer_.Wheel(steps, keyboard);
      break;
    }
    default: break;
  }
}
