// The window front end: an SDL2 window that is the emulated PC's screen, and its keyboard. It
// opens the window, shows each page through its presenter, paces the shown pages to the display's
// refresh, and hands the window's events to its input, doing what they ask of the window.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "frontends/frame_pacer.h"
#include "frontends/front_end.h"
#include "frontends/front_end_choice.h"
#include "frontends/window/window_input.h"
#include "frontends/window/window_presenter.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"

class WindowFrontEnd : public FrontEnd {
 public:
  // Opens the window, showing the adapter; nullptr with SDL's reason in `error`.
  static std::unique_ptr<WindowFrontEnd> Open(const Adapter& adapter,
                                              const FrontEndSettings& settings, std::string& error);
  ~WindowFrontEnd() override;

  void LeadBackThrough(WayBack& wayBack) override { input_.LeadBackThrough(wayBack); }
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

  // Frames per second to pace shown pages at: the settings' pace, else the monitor's refresh in
  // the mode in force; 0 never waits.
  double PaceHz() const;
  // Lets the display's refresh pace the presents where it is the pace of the mode in force.
  void FollowPace();
  void WaitForNextRefresh(Keyboard& keyboard);
  void TakeEvents(Keyboard& keyboard);
  // Hands the event to the input and does what it asks of the window.
  void HandleEvent(const SDL_Event& event, Keyboard& keyboard);
  void ToggleFullScreen();

  const Adapter* adapter_;
  FrontEndSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  WindowPresenter presenter_;
  WindowInput input_;
  FramePacer pacer_;
  bool vsync_ = false;  // presenting waits for the display's refresh
  // Full screen without a window manager: the window moved and sized to cover the display, and
  // its place before.
  bool ownFullScreen_ = false;
  SDL_Rect windowedPlace_{};
};
