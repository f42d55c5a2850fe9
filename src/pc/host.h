// The host's side of the emulated PC: what stands in for the PC's monitor and for the hands on its
// keyboard. The PC's operations tell it what changed on the screen and ask it for keys; the
// program never sees which host runs.
#pragma once

#include <string_view>

class Adapter;
class Keyboard;

class Host {
 public:
  virtual ~Host() = default;

  // The adapter switched to another video mode (text or graphics).
  virtual void ModeChanged(const Adapter& adapter) = 0;
  // The text screen was cleared, or a line was written on it.
  virtual void TextCleared(const Adapter& adapter) = 0;
  virtual void TextLineWritten(const Adapter& adapter, std::string_view line) = 0;
  // SetVisualPage: the adapter's visual page is now the picture on the screen. The host shows
  // it, paced as the display would be, and may type keys into the keyboard meanwhile.
  virtual void PageShown(const Adapter& adapter, Keyboard& keyboard) = 0;
  // ReadKey found the type-ahead empty: returns once a key is in it, or throws RunEnded.
  virtual void WaitForKey(const Adapter& adapter, Keyboard& keyboard) = 0;
};
