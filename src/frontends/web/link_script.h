// The keys typed on the page, written back as a key script in the --keys syntax, for the link
// that reproduces the picture.
#pragma once

#include <string>

#include "pc/keyboard.h"

// Appends the key in the key script syntax: a character as itself, Enter, Esc, Tab and Backspace,
// the cursor and function keys, the Alt keys and the other control codes by name ({Alt+q},
// {Ctrl+a}), a brace as {{}. Returns false, appending nothing, for a key the syntax has no name
// for: like every key without a character code, it brings one more frame of the same picture and
// nothing else.
bool AppendToKeyScript(Key key, std::string& script);
