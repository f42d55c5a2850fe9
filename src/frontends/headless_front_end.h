// The headless front end: the keyboard types a key script, the text screen is standard output,
// and the pictures stay in the adapter for whoever wants them (a PNG, a test).
#pragma once

#include <cstdio>
#include <vector>

#include "frontends/front_end.h"
#include "pc/keyboard.h"

class HeadlessFrontEnd : public FrontEnd {
 public:
  // `text` receives the text screen's lines; nullptr discards them.
  HeadlessFrontEnd(std::vector<Key> script, std::FILE* text);

  void ModeChanged(const Adapter&) override {}
  void TextCleared(const Adapter&) override {}
  void TextLineWritten(const Adapter& adapter, std::string_view line) override;
  // Ends the run when a signal asked for it.
  void PageShown(const Adapter&, Keyboard&) override;
  // Moves script keys into the type-ahead; when the script has none left, the run ends.
  void WaitForKey(const Adapter& adapter, Keyboard& keyboard) override;
  void Shutdown() override;

  // Keys of the script not yet typed, and all of them.
  std::size_t KeysLeft() const { return script_.size() - next_; }
  std::size_t ScriptSize() const { return script_.size(); }

 private:
  std::vector<Key> script_;
  std::size_t next_ = 0;
  std::FILE* text_;
};
