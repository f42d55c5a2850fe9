// What stands in for the PC's monitor and keyboard: a front end shows what the emulated adapter
// holds and feeds keys into the type-ahead. The window, the terminal and the headless script are
// front ends; the program never sees which one runs.
#pragma once

#include <string>
#include <string_view>

class Adapter;
class Keyboard;

// Thrown by a front end to end the run wherever the program is: the script has run out, the
// window was closed, the user pressed Ctrl-C. main() catches it.
struct RunEnded {
  int exitStatus = 0;
  // Whether "Thanks for using VELTOR" is still to be written, as when the window is closed.
  bool farewell = false;
  // A line for standard error, or empty.
  std::string message;
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // The adapter switched to another video mode (text or graphics).
  virtual void ModeChanged(const Adapter& adapter) = 0;
  // The text screen was cleared, or a line was written on it.
  virtual void TextCleared(const Adapter& adapter) = 0;
  virtual void TextLineWritten(const Adapter& adapter, std::string_view line) = 0;
  // SetVisualPage: the adapter's visual page is now the picture on the screen. The front end
  // shows it, paced as the display would be, and may take keys into the keyboard meanwhile.
  virtual void PageShown(const Adapter& adapter, Keyboard& keyboard) = 0;
  // ReadKey found the type-ahead empty: returns once a key is in it, or throws RunEnded.
  virtual void WaitForKey(const Adapter& adapter, Keyboard& keyboard) = 0;
  // The run is over (normally or by RunEnded): give back whatever the front end took.
  virtual void Shutdown() {}
};
