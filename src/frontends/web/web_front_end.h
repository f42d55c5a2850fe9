// The web page's front end: the emulated PC's screen on the page's canvas, its keyboard fed by
// the page's keys, keypad and pointer, the key script of a link typed first. The program waits
// for a key or a refresh by suspending (Asyncify) until the page's promise resolves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/front_end.h"
#include "frontends/pointer_keys.h"
#include "frontends/web/canvas_picture.h"
#include "pc/keyboard.h"
#include "present/shown_screen.h"

class WebFrontEnd : public FrontEnd {
 public:
  // `script`: the link's keys, typed first without pacing.
  WebFrontEnd(const Adapter& adapter, Keyboard& keyboard, std::vector<Key> script,
              BinocularLayout layout);

  void ModeChanged(const Adapter& adapter) override;
  void TextCleared(const Adapter& adapter) override;
  void TextLineWritten(const Adapter& adapter, std::string_view line) override;
  void PageShown(const Adapter& adapter, Keyboard& keyboard) override;
  void WaitForKey(const Adapter& adapter, Keyboard& keyboard) override;

  // The program has ended: the replay too, and the screen shows the farewell.
  void Shutdown() override;

  // The page's input, between the program's waits.
  void KeyTyped(Key key);
  PointerKeys& Pointer() { return pointer_; }
  // After the pointer was given an event: records the key it typed, if any.
  void TakePointerKey(bool typeAheadWasEmpty);
  void StopReplay() { stopRequested_ = true; }
  bool Replaying() const { return next_ < script_.size() || unpaced_; }
  // The pictures shown since the start, the last one on the page now.
  long PagesShown() const { return pagesShown_; }

  // The key script of the keys typed before the one the program read last (the movie's M, the
  // quit key): the session as it was before that key.
  std::string_view ScriptBeforeLastKeyRead() const;

  // The page's binocular menu: the picture is shown again in the layout.
  void SetLayout(BinocularLayout layout);
  BinocularLayout Layout() const { return layout_; }
  // The screen on view without its pixels: its shape, size and lines.
  ShownScreen Outline() const;
  // The screen converted for a canvas of this many device pixels.
  CanvasSize Render(CanvasSize target);
  const std::uint8_t* Rgba() const { return rgba_.data(); }

 private:
  void Record(Key key);
  void EndReplay();
  void Paint();
  void ShowText();
  // During the replay: gives the browser its turn when 50 ms have passed since the last one.
  void YieldWhenDue();
  double PaceHz() const;

  const Adapter* adapter_;
  Keyboard* keyboard_;
  PointerKeys pointer_;
  std::vector<Key> script_;
  std::size_t next_ = 0;
  bool unpaced_ = false;  // the replay's pages, until the program next waits for a key
  bool stopRequested_ = false;
  double lastYield_ = 0;
  // The pages shown since the program last waited for a key: a second one is the movie's.
  int pagesSinceKeyWait_ = 0;
  long pagesShown_ = 0;
  std::string linkScript_;  // every key typed since the start, as a key script
  // Where each key's piece of linkScript_ ends, in the order typed.
  std::vector<std::size_t> pieceEnds_;
  BinocularLayout layout_;
  ScreenComposer composer_;
  CanvasPicture canvas_;
  std::vector<std::uint8_t> rgba_;
  CanvasSize target_{640, 480};
};
