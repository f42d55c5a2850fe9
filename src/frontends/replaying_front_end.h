// The way back of the window and the terminal: a front end that wraps the one that shows the PC,
// keeps every key typed into the type-ahead, and where the user goes back (Backspace, Esc during
// the movie) starts the program again on a fresh machine (RunAgain), types the keys it keeps
// without pacing and shows nothing until the program waits for a key with none of them left; then
// the wrapped front end shows the screen as it is.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/front_end.h"
#include "frontends/way_back.h"
#include "pc/keyboard.h"

class ReplayingFrontEnd : public FrontEnd, public WayBack {
 public:
  // `firstObject` shows the object the run began with, `nextObject` the next one as F4 does
  // (NextObjectKeys); the keys kept change the object again where F4 did.
  explicit ReplayingFrontEnd(std::unique_ptr<FrontEnd> shown,
                             std::function<void()> firstObject = {},
                             std::function<void()> nextObject = {});

  void ModeChanged(const Adapter& adapter) override;
  void TextCleared(const Adapter& adapter) override;
  void TextLineWritten(const Adapter& adapter, std::string_view line) override;
  void PageShown(const Adapter& adapter, Keyboard& keyboard) override;
  void WaitForKey(const Adapter& adapter, Keyboard& keyboard) override;
  // Shows the screen as the run left it, when the run ended before the keys kept were all read.
  void Shutdown() override;

  void TakeBackKey(Keyboard& keyboard) override;
  bool StopMovie(Keyboard& keyboard) override;
  bool Asked() const override { return asked_; }

  // The session's keys: every key typed so far, in order (the keys kept, while they are typed).
  const std::vector<Key>& Keys() const { return keys_; }

 private:
  // Keeps the keys typed into the keyboard since it was last looked at.
  void KeepTyped(const Keyboard& keyboard);
  // The machine is to start again: the keys waiting on this one are kept already.
  void GoBack(Keyboard& keyboard);
  // After the inner front end's call: the session starts again if it is to go back.
  void AfterShown(const Keyboard& keyboard);
  // The wrapped front end is shown the screen as the program left it.
  void CatchUp(const Adapter& adapter, Keyboard* keyboard);

  // The keys typed into the keyboard or read, of the keys kept while they are typed again.
  std::size_t Typed() const { return replaying_ ? typed_ : keys_.size(); }

  std::unique_ptr<FrontEnd> shown_;
  std::function<void()> firstObject_;
  std::function<void()> nextObject_;
  const Adapter* adapter_ = nullptr;  // the adapter of the last call
  std::vector<Key> keys_;
  // While the kept keys are typed again: how many of them are in the keyboard or read.
  bool replaying_ = false;
  std::size_t typed_ = 0;
  int seen_ = 0;  // the keys of the keyboard that keys_ holds already, the oldest waiting first
  bool asked_ = false;
  // The keys read when the last page was shown; a page with no key read since is the movie's.
  std::size_t readAtLastPage_ = 0;
  bool movie_ = false;
  std::size_t movieKey_ = 0;  // the movie's key among keys_
  // The text written since the last change of mode, while nothing is shown.
  bool textCleared_ = false;
  std::vector<std::string> textLines_;
};
