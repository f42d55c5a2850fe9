// The way back that the window and the terminal give their user: Backspace takes back the last
// key typed, Esc during the movie goes back to the picture before it. The front end tells of each
// such key in its place among the keys it types into the keyboard.
#pragma once

#include "pc/keyboard.h"

class WayBack {
 public:
  virtual ~WayBack() = default;
  // Backspace: the session is to go back one key; nothing before the first key.
  virtual void TakeBackKey(Keyboard& keyboard) = 0;
  // Esc: while the movie plays the session is to go back to the picture before it, and true;
  // false, asking nothing, at any other time (the Esc is then the PC's key).
  virtual bool StopMovie(Keyboard& keyboard) = 0;
  // True once the session is to go back: the front end returns from its wait for a key.
  virtual bool Asked() const = 0;
};
