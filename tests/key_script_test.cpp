// Key scripts: characters, named keys and the faults that stop a run before it starts.
#include "cli/key_script.h"

#include <gtest/gtest.h>

// A row passes only when the parser reports no error and gives the same keys in the same order, so
// a key lost, doubled or swapped fails it.
TEST(KeyScript, ReadsCharactersAndNamedKeys) {
  struct Case {
    std::string script;
    std::vector<Key> keys;
  };
  // An opening brace starts a key name, so the brace itself is typed as {{}, while a closing brace
  // outside a name stands for itself: {{}}x gives '{', '}' and 'x'. Names and the words Alt and
  // Ctrl are matched in any case. The codes of F11 and F12 do not follow on from F10's: 68, then
  // 133 and 134.
  const Case cases[] = {
      {"", {}},
      {"aQ1;", {CharacterKey('a'), CharacterKey('Q'), CharacterKey('1'), CharacterKey(';')}},
      {"{Enter}{Esc}{Tab}{Backspace}{Space}",
       {CharacterKey(13), CharacterKey(27), CharacterKey(9), CharacterKey(8), CharacterKey(32)}},
      {"{Up}{Down}{Left}{Right}",
       {ExtendedKey(72), ExtendedKey(80), ExtendedKey(75), ExtendedKey(77)}},
      {"{Home}{End}{PgUp}{PgDn}{Ins}{Del}",
       {ExtendedKey(71), ExtendedKey(79), ExtendedKey(73), ExtendedKey(81), ExtendedKey(82),
        ExtendedKey(83)}},
      {"{F1}{F10}{F11}{F12}",
       {ExtendedKey(59), ExtendedKey(68), ExtendedKey(133), ExtendedKey(134)}},
      {"{{}}x", {CharacterKey('{'), CharacterKey('}'), CharacterKey('x')}},
      {"{enter}", {CharacterKey(13)}},
      // Alt with a key gives 0 and the key's Alt code: its scan code for a letter, 120 to 131 for
      // the digit row; Ctrl with a letter gives its place in the alphabet.
      {"{Alt+Q}{Alt+p}{Alt+A}{alt+L}{Alt+Z}{ALT+m}",
       {ExtendedKey(16), ExtendedKey(25), ExtendedKey(30), ExtendedKey(38), ExtendedKey(44),
        ExtendedKey(50)}},
      {"{Alt+O}{Alt+1}{Alt+9}{Alt+0}{Alt+-}{Alt+=}",
       {ExtendedKey(24), ExtendedKey(120), ExtendedKey(128), ExtendedKey(129), ExtendedKey(130),
        ExtendedKey(131)}},
      {"{Ctrl+A}{ctrl+z}{CTRL+o}", {CharacterKey(1), CharacterKey(26), CharacterKey(15)}},
  };
  for (const Case& c : cases) {
    const KeyScriptResult result = ParseKeyScript(c.script);
    // An empty error is the sign of success, and an empty script is a success with no keys.
    EXPECT_EQ(result.error, "") << c.script;
    EXPECT_EQ(result.keys, c.keys) << c.script;
  }
}

TEST(KeyScript, NamesTheFault) {
  struct Case {
    std::string script;
    std::string error;
  };
  // Positions count from 1, so the brace in 1{Up is at position 2. Bytes that do not print are
  // escaped in the message, a line end as \n and others as \x with two hex digits, which keeps the
  // message on one line.
  const Case cases[] = {
      {"1{Up", "unclosed brace at position 2 of the key script"},
      {"{", "unclosed brace at position 1 of the key script"},
      {"{Upp}", "unknown key {Upp} in the key script"},
      {"{}", "unknown key {} in the key script"},
      {"{F13}", "unknown key {F13} in the key script"},
      {"{En\nter\x01}", "unknown key {En\\nter\\x01} in the key script"},
      {"{\x7F\xE9}", "unknown key {\\x7F\\xE9} in the key script"},
      {"{Alt+;}", "unknown key {Alt+;} in the key script"},
      {"{Alt+}", "unknown key {Alt+} in the key script"},
      {"{Alt+AB}", "unknown key {Alt+AB} in the key script"},
      {"{Ctrl+1}", "unknown key {Ctrl+1} in the key script"},
      {"{Shift+A}", "unknown key {Shift+A} in the key script"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseKeyScript(c.script).error, c.error) << c.script;
}
