// The window's input: SDL's events turned into the PC's keys, typed into the keyboard, and into
// what the user asks of the window itself (full screen, the other look, the pair's next layout,
// showing it again), which the input only names for the window to do.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <utility>

#include "frontends/next_object_key.h"
#include "frontends/pointer_keys.h"
#include "frontends/way_back.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"

// What an event asks of the window.
enum class WindowRequest {
  None,
  Show,  // the window was exposed or resized: its picture is shown again
  ToggleFullScreen,
  ToggleLook,
  CycleBinocular,
  ResetDevice,  // the renderer's device was reset: its textures are lost
};

class WindowInput {
 public:
  // `nextObject`: F4's (FrontEndSettings::nextObject), or empty.
  WindowInput(const Adapter& adapter, std::function<void()> nextObject)
      : adapter_(&adapter), objectKeys_(std::move(nextObject)) {}

  // Types the keys that the event stands for into the keyboard and says what it asks of the
  // window. The close button, the window manager's close and the window's close key end the run
  // (RunEnded).
  WindowRequest Take(const SDL_Event& event, SDL_Window* window, Keyboard& keyboard);
  // Backspace and Esc go back through `wayBack`.
  void LeadBackThrough(WayBack& wayBack) { wayBack_ = &wayBack; }
  // True once the session is to go back: the wait for a key is over.
  bool WayBackAsked() const { return wayBack_ != nullptr && wayBack_->Asked(); }
  // The pointer's pace: a page was shown, or the program waits for a key.
  void PageShown() { pointer_.PageShown(); }
  void KeyWait(Keyboard& keyboard) {
    pointer_.KeyWait(keyboard);
    waitingForKey_ = true;
    objectKeys_.Release(keyboard);
  }
  // The program has its key.
  void KeyWaitOver() { waitingForKey_ = false; }

 private:
  // The mouse on a graphics picture: a drag with the left button turns in 3D, with the right
  // button or with Shift into the fourth dimension; the wheel and a pinch zoom.
  void Point(const SDL_Event& event, SDL_Window* window, Keyboard& keyboard);

  const Adapter* adapter_;
  WayBack* wayBack_ = nullptr;
  bool dropText_ = false;
  bool dropHeldPress_ = false;  // the next key press is one held before the window had the focus //
                                // the last press typed its key in place of its text
  PointerKeys pointer_;         // in window coordinates, on the screen area's size
  std::uint8_t dragButton_ = 0;  // the button that holds the drag, 0 for none
  float pinch_ = 0;              // a pinch's spread not yet zoomed for
  bool shiftHeld_ = false;       // Shift is down, as the key events so far tell
  bool waitingForKey_ = false;   // between KeyWait and KeyWaitOver
  NextObjectKeys objectKeys_;    // F4, in turn with the keys typed around it
};
