// The key script writer.
#include "frontends/web/link_script.h"

#include <array>
#include <string_view>

namespace {

// Turns one key into its text in the script syntax, appended to the caller's string. Keys without
// a character code are matched by scan code, first against a table of names and then against the
// Alt characters; the others are chosen by code. Only a key that matches nothing leaves the string
// alone and gives false.
struct NamedScan {
  std::uint8_t scan;
  std::string_view name;
};

constexpr std::array<NamedScan, 22> kNamedScans = {{
    {scan::kUp, "Up"},     {scan::kDown, "Down"}, {scan::kLeft, "Left"}, {scan::kRight, "Right"},
    {scan::kHome, "Home"}, {scan::kEnd, "End"},   {scan::kPgUp, "PgUp"}, {scan::kPgDn, "PgDn"},
    {scan::kIns, "Ins"},   {scan::kDel, "Del"},   {scan::kF1, "F1"},     {scan::kF1 + 1, "F2"},
    {scan::kF1 + 2, "F3"}, {scan::kF1 + 3, "F4"}, {scan::kF1 + 4, "F5"}, {scan::kF1 + 5, "F6"},
    {scan::kF1 + 6, "F7"}, {scan::kF1 + 7, "F8"}, {scan::kF1 + 8, "F9"}, {scan::kF1 + 9, "F10"},
    {scan::kF11, "F11"},   {scan::kF12, "F12"},
}};

void AppendName(std::string_view name, std::string& script) {
  script += '{';
  script += name;
  script += '}';
}

// The character that gives this scan code with Alt (a lower-case letter, a digit, '-' or '='),
// or 0.
char AltCharacter(std::uint8_t scanCode) {
  // There is no reverse table: each candidate goes through AltScanCode until one gives the scan
  // code sought.
  for (const char c : std::string_view("abcdefghijklmnopqrstuvwxyz0123456789-=")) {
    if (AltScanCode(static_cast<unsigned char>(c)) == scanCode) return c;
  }
  return 0;
}

}  // namespace

bool AppendToKeyScript(Key key, std::string& script) {
  if (key.code == 0) {
    for (const NamedScan& named : kNamedScans) {
      if (named.scan == key.scan) {
        AppendName(named.name, script);
        return true;
      }
    }
    const char alt = AltCharacter(key.scan);
    if (alt == 0) return false;
    AppendName(std::string("Alt+") + alt, script);
    return true;
  }
  switch (key.code) {
    case 13: AppendName("Enter", script); break;
    case 27: AppendName("Esc", script); break;
    case 9: AppendName("Tab", script); break;
    case 8: AppendName("Backspace", script); break;
    case '{': AppendName("{", script); break;
    default:
      // Codes 8, 9 and 13 were taken by the cases above, so they never come out as Ctrl keys; code
      // 1 becomes {Ctrl+a} and 26 becomes {Ctrl+z}.
      if (key.code <= 26) {
        AppendName(std::string("Ctrl+") + static_cast<char>('a' + key.code - 1), script);
      } else {
        script += static_cast<char>(key.code);
      }
      break;
  }
  return true;
}
