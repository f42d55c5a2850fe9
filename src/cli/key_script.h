// Key scripts: what the keyboard delivers in a headless run, written as text. Every character is
// the key with that code; {Name} is a named key ({Enter}, {Up}, {F1}, ...); {Alt+X} and {Ctrl+X}
// are what the PC gives for X with Alt or Ctrl held; {{} is a brace.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"

struct KeyScriptResult {
  std::vector<Key> keys;
  std::string error;  // empty when the script is well formed
};

KeyScriptResult ParseKeyScript(std::string_view script);
