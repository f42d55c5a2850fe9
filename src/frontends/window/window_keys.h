// What the window's keys mean to the emulated PC: SDL's key presses and typed text become the PC
// keyboard's character codes and scan codes, or are the window's own keys (full screen, the look,
// close).
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

#include "pc/keyboard.h"

enum class WindowKeyAction {
  None,  // not a key of the PC's, or one whose character comes as typed text
  Type,  // `key` goes into the type-ahead
  // Alt with a letter or digit, Ctrl with a letter: `key` goes into the type-ahead in place of
  // the text the press types (see TextBelongsToKey).
  TypeInsteadOfText,
  // Backspace and Esc: the way back, one key or, during the movie, to the picture before it;
  // `key` is the PC's key they are where there is no way back (and Esc outside the movie).
  TakeBack,
  StopMovie,
  ToggleFullScreen,  // F11, Alt+Enter
  ToggleLook,        // F2: the PC's pixels or smooth lines
  CycleBinocular,    // F3: the binocular pair's layout
  NextObject,        // F4: the next object
  Close,             // Alt+F4, Ctrl+Break
};

struct WindowKey {
  WindowKeyAction action = WindowKeyAction::None;
  Key key{0, 0};
};

// A key press (SDL_KEYDOWN, repeats included). Keys that type a character are left to the text
// (SDL_TEXTINPUT), so that the keyboard layout decides what they type.
WindowKey TranslateKeyDown(SDL_Keycode key, std::uint16_t modifiers);

// Whether the text that a TypeInsteadOfText press typed is the key's own character, which the PC
// does not type with Alt or Ctrl held, and is dropped. Only the right Alt key, AltGr on many
// layouts, types characters of their own ('[' with the 8 key, say): those are typed instead of
// the key.
bool TextBelongsToKey(const WindowKey& key, std::uint16_t modifiers, char32_t typed);

// The PC's character code (code page 437) of a typed character, or 0 when the PC has none.
std::uint8_t CharacterCodeOf(char32_t character);

// Takes the next character of SDL's UTF-8 text from `text`, advancing it; returns 0 at the end.
// A malformed byte is taken alone and gives U+FFFD.
char32_t NextCharacter(const char*& text);
