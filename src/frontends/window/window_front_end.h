// The window front end: an SDL2 window that is the emulated PC's screen, and its keyboard. The
// text mode shows the 80 x 25 text screen, a graphics mode the adapter's visual page as a 4:3
// picture with sharp pixels; every shown page is paced to the display's refresh.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "frontends/front_end.h"
#include "frontends/front_end_choice.h"
#include "frontends/window/window_text.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"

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

  // Draws the text screen or the picture into the window and presents it.
  void Present();
  void CopyVisualPage();
  // The part of the window that the 4:3 screen fills.
  SDL_Rect ScreenArea() const;
  // Frames per second to pace shown pages at; 0 never waits.
  double PaceHz() const;
  void WaitForNextRefresh(Keyboard& keyboard);
  void TakeEvents(Keyboard& keyboard);
  void HandleEvent(const SDL_Event& event, Keyboard& keyboard);
  void ToggleFullScreen();

  const Adapter* adapter_;
  FrontEndSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;  // the graphics mode's pixels, made when the mode is set
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  ShownPageCopy pictureCopy_;  // the picture the texture holds
  WindowText text_;
  bool textChanged_ = false;     // the text screen changed since it was last presented
  std::uint64_t nextFrame_ = 0;  // when the next shown page is due, in performance-counter ticks
};
