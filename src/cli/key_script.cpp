// The key script parser.
#include "cli/key_script.h"

#include <array>
#include <cctype>
#include <optional>

#include "cli/printable_text.h"

namespace {

// Turns a script into keys from left to right: a plain character becomes one key, and a braced
// name is looked up in the table first, then as a modifier with a character. The first fault ends
// the parse with a message, and the keys read before it stay in the result.
struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr std::array<NamedKey, 28> kNamedKeys = {{
    {"Enter", CharacterKey(13)},        {"Esc", CharacterKey(27)},
    {"Tab", CharacterKey(9)},           {"Backspace", CharacterKey(8)},
    {"Space", CharacterKey(32)},        {"{", CharacterKey('{')},
    {"Up", ExtendedKey(scan::kUp)},     {"Down", ExtendedKey(scan::kDown)},
    {"Left", ExtendedKey(scan::kLeft)}, {"Right", ExtendedKey(scan::kRight)},
    {"Home", ExtendedKey(scan::kHome)}, {"End", ExtendedKey(scan::kEnd)},
    {"PgUp", ExtendedKey(scan::kPgUp)}, {"PgDn", ExtendedKey(scan::kPgDn)},
    {"Ins", ExtendedKey(scan::kIns)},   {"Del", ExtendedKey(scan::kDel)},
    {"F1", ExtendedKey(scan::kF1)},     {"F2", ExtendedKey(scan::kF1 + 1)},
    {"F3", ExtendedKey(scan::kF1 + 2)}, {"F4", ExtendedKey(scan::kF1 + 3)},
    {"F5", ExtendedKey(scan::kF1 + 4)}, {"F6", ExtendedKey(scan::kF1 + 5)},
    {"F7", ExtendedKey(scan::kF1 + 6)}, {"F8", ExtendedKey(scan::kF1 + 7)},
    {"F9", ExtendedKey(scan::kF1 + 8)}, {"F10", ExtendedKey(scan::kF1 + 9)},
    {"F11", ExtendedKey(scan::kF11)},   {"F12", ExtendedKey(scan::kF12)},
}};

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// {Alt+X} and {Ctrl+X}: what the BIOS gives for the key X with Alt (a letter, a digit, '-' or
// '=') or with Ctrl (a letter).
std::optional<Key> FindModifiedKey(std::string_view name) {
  const std::size_t plus = name.find('+');
  // Exactly one character must follow the first plus: in Ctrl+C the plus is at 4 and the size is
  // 6. Alt++ passes this test too, with '+' as its character.
  if (plus == std::string_view::npos || plus + 2 != name.size()) return std::nullopt;
  const std::string_view modifier = name.substr(0, plus);
  const auto character = static_cast<unsigned char>(name[plus + 1]);
  if (SameNameIgnoringCase(modifier, "Alt")) {
    // A code of 0 means that the combination has no key; it falls through to nullopt and is
    // reported as an unknown key.
    if (const std::uint8_t scanCode = AltScanCode(character); scanCode != 0) {
      return ExtendedKey(scanCode);
    }
  } else if (SameNameIgnoringCase(modifier, "Ctrl")) {
    if (const std::uint8_t code = ControlCode(character); code != 0) return CharacterKey(code);
  }
  return std::nullopt;
}

std::optional<Key> FindKey(std::string_view name) {
  for (const auto& named : kNamedKeys) {
    if (SameNameIgnoringCase(named.name, name)) return named.key;
  }
  return FindModifiedKey(name);
}

}  // namespace

KeyScriptResult ParseKeyScript(std::string_view script) {
  KeyScriptResult result;
  // A key uses up at least one character of the script, so this reserve is enough for the whole
  // parse.
  result.keys.reserve(script.size());
  std::size_t i = 0;
  while (i < script.size()) {
    if (script[i] != '{') {
      result.keys.push_back(CharacterKey(static_cast<std::uint8_t>(script[i])));
      ++i;
      continue;
    }
    // The search starts after the opening brace and takes the nearest closing one, so {{} gives
    // the name "{", which the table holds. A closing brace outside a name is a plain character.
    const std::size_t close = script.find('}', i + 1);
    if (close == std::string_view::npos) {
      result.error = "unclosed brace at position " + std::to_string(i + 1) + " of the key script";
      return result;
    }
    const std::string_view name = script.substr(i + 1, close - i - 1);
    const std::optional<Key> key = FindKey(name);
    // Empty braces end here as well, since no name in the table is empty.
    if (!key) {
      result.error = "unknown key {" + PrintableText(name) + "} in the key script";
      return result;
    }
    result.keys.push_back(*key);
    i = close + 1;
  }
  return result;
}
