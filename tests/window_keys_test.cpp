// The window's keys: what each key press and typed character gives the emulated PC.
#include "frontends/window/window_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how keyboard input becomes keys for the emulated PC, in three parts. A table pairs key
// presses and their modifiers with the result TranslateKeyDown must give, and each row runs as a
// test of its own. A second test passes results of TranslateKeyDown to TextBelongsToKey, which
// tells whether text arriving with a press is already covered by it or must still be typed. The
// last tests decode UTF-8 text with NextCharacter and map the characters with CharacterCodeOf.
struct KeyDownCase {
  const char* name;
  SDL_Keycode key;
  std::uint16_t modifiers;
  WindowKey expected;
};

constexpr WindowKey Typed(Key key) { return {WindowKeyAction::Type, key}; }
// The key stands in for the press's own text, so that text has to be dropped when it arrives, or
// the press would count twice.
constexpr WindowKey InsteadOfText(Key key) { return {WindowKeyAction::TypeInsteadOfText, key}; }
// Expected both for presses whose character comes later as text and for presses that give nothing,
// such as Shift alone.
constexpr WindowKey kNone{};
constexpr WindowKey kFullScreen{WindowKeyAction::ToggleFullScreen, {}};
constexpr WindowKey kLook{WindowKeyAction::ToggleLook, {}};
constexpr WindowKey kClose{WindowKeyAction::Close, {}};

// Modifiers decide between rows with the same key. SDLK_q gives code 16 with Alt and Shift, but
// nothing with Ctrl and right Alt together, because that pair counts as AltGr and its character
// comes as text. Ctrl with a letter gives the letter's place in the alphabet: A is 1, M is 13, and
// Z is 26 even with Shift held.
const KeyDownCase kKeyDowns[] = {
    {"Up", SDLK_UP, 0, Typed(ExtendedKey(72))},
    {"Down", SDLK_DOWN, 0, Typed(ExtendedKey(80))},
    {"Left", SDLK_LEFT, 0, Typed(ExtendedKey(75))},
    {"Right", SDLK_RIGHT, KMOD_SHIFT, Typed(ExtendedKey(77))},
    {"Home", SDLK_HOME, 0, Typed(ExtendedKey(71))},
    {"End", SDLK_END, 0, Typed(ExtendedKey(79))},
    {"PgUp", SDLK_PAGEUP, 0, Typed(ExtendedKey(73))},
    {"PgDn", SDLK_PAGEDOWN, 0, Typed(ExtendedKey(81))},
    {"Ins", SDLK_INSERT, 0, Typed(ExtendedKey(82))},
    {"Del", SDLK_DELETE, 0, Typed(ExtendedKey(83))},
    {"F1", SDLK_F1, 0, Typed(ExtendedKey(59))},
    {"F5", SDLK_F5, 0, Typed(ExtendedKey(63))},
    {"F10", SDLK_F10, 0, Typed(ExtendedKey(68))},
    {"F12", SDLK_F12, 0, Typed(ExtendedKey(134))},
    {"Enter", SDLK_RETURN, 0, Typed(CharacterKey(13))},
    {"KeypadEnter", SDLK_KP_ENTER, 0, Typed(CharacterKey(13))},
    {"Esc", SDLK_ESCAPE, 0, {WindowKeyAction::StopMovie, CharacterKey(27)}},
    {"Backspace", SDLK_BACKSPACE, 0, {WindowKeyAction::TakeBack, CharacterKey(8)}},
    {"Tab", SDLK_TAB, 0, Typed(CharacterKey(9))},
    // Ctrl with a letter and Alt with a letter or digit type no character on the PC: their
    // codes go in place of the text.
    {"CtrlA", SDLK_a, KMOD_LCTRL, InsteadOfText(CharacterKey(1))},
    {"CtrlM", SDLK_m, KMOD_RCTRL, InsteadOfText(CharacterKey(13))},
    {"CtrlZ", SDLK_z, KMOD_LCTRL | KMOD_SHIFT, InsteadOfText(CharacterKey(26))},
    {"AltO", SDLK_o, KMOD_LALT, InsteadOfText(ExtendedKey(24))},
    {"AltM", SDLK_m, KMOD_LALT, InsteadOfText(ExtendedKey(50))},
    {"ShiftAltQ", SDLK_q, KMOD_LALT | KMOD_LSHIFT, InsteadOfText(ExtendedKey(16))},
    {"RightAltA", SDLK_a, KMOD_RALT, InsteadOfText(ExtendedKey(30))},
    {"Alt1", SDLK_1, KMOD_LALT, InsteadOfText(ExtendedKey(120))},
    {"Alt0", SDLK_0, KMOD_LALT, InsteadOfText(ExtendedKey(129))},
    {"AltMinus", SDLK_MINUS, KMOD_LALT, InsteadOfText(ExtendedKey(130))},
    {"AltEquals", SDLK_EQUALS, KMOD_LALT, InsteadOfText(ExtendedKey(131))},
    {"AltSemicolonIsText", SDLK_SEMICOLON, KMOD_LALT, kNone},
    // Keys that type a character come as text, whatever the layout puts on them.
    {"Letter", SDLK_a, 0, kNone},
    {"ShiftedLetter", SDLK_a, KMOD_SHIFT, kNone},
    {"Digit", SDLK_1, 0, kNone},
    {"Semicolon", SDLK_SEMICOLON, 0, kNone},
    {"Space", SDLK_SPACE, 0, kNone},
    {"CtrlAltLetterIsAltGr", SDLK_q, KMOD_LCTRL | KMOD_RALT, kNone},
    {"CtrlDigit", SDLK_1, KMOD_LCTRL, kNone},
    {"ShiftAlone", SDLK_LSHIFT, KMOD_LSHIFT, kNone},
    {"KeypadWithNumLockTypesItsDigit", SDLK_KP_8, KMOD_NUM, kNone},
    {"KeypadWithoutNumLockIsTheCursorBlock", SDLK_KP_8, 0, Typed(ExtendedKey(72))},
    {"KeypadDelete", SDLK_KP_PERIOD, 0, Typed(ExtendedKey(83))},
    // The window's own keys never reach the program.
    {"F11", SDLK_F11, 0, kFullScreen},
    {"F2", SDLK_F2, 0, kLook},
    {"F2WithNumLock", SDLK_F2, KMOD_NUM, kLook},
    {"AltEnter", SDLK_RETURN, KMOD_LALT, kFullScreen},
    {"AltKeypadEnter", SDLK_KP_ENTER, KMOD_RALT, kFullScreen},
    {"AltF4", SDLK_F4, KMOD_LALT, kClose},
    {"F4", SDLK_F4, 0, WindowKey{WindowKeyAction::NextObject, ExtendedKey(62)}},
    {"ShiftF4", SDLK_F4, KMOD_LSHIFT, Typed(ExtendedKey(62))},
    {"CtrlBreak", SDLK_PAUSE, KMOD_LCTRL, kClose},
    {"PauseAlone", SDLK_PAUSE, 0, kNone},
};

class KeyDownTest : public ::testing::TestWithParam<KeyDownCase> {};

TEST_P(KeyDownTest, GivesThePcKeyOrTheWindowsAction) {
  const KeyDownCase& c = GetParam();
  const WindowKey got = TranslateKeyDown(c.key, c.modifiers);
  EXPECT_EQ(got.action, c.expected.action);
  // Rows such as kFullScreen carry an empty key, so for them the action alone counts.
  if (c.expected.action == WindowKeyAction::Type ||
      c.expected.action == WindowKeyAction::TypeInsteadOfText ||
      c.expected.action == WindowKeyAction::NextObject) {
    EXPECT_EQ(got.key, c.expected.key);
  }
}

// The row's name ends the test's name, so it must be unique in the table and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, KeyDownTest, ::testing::ValuesIn(kKeyDowns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AltKeyTextTest, TheKeysOwnTextIsDroppedAndAltGrsCharactersAreTyped) {
  const WindowKey alt8 = TranslateKeyDown(SDLK_8, KMOD_RALT);
  const WindowKey altQ = TranslateKeyDown(SDLK_q, KMOD_LALT);
  const WindowKey ctrlO = TranslateKeyDown(SDLK_o, KMOD_LCTRL);
  struct Case {
    // Refers to the locals above, which must outlive the table.
    const WindowKey& key;
    std::uint16_t modifiers;
    char32_t typed;
    // True when the text is to be dropped, false when it is to be typed.
    bool belongs;
  };
  // With right Alt alone the character decides: '8' is the key's own and is dropped, '[' is not
  // and is typed. Adding left Alt makes '[' belong to the key again.
  const Case cases[] = {
      {altQ, KMOD_LALT, U'q', true},
      {altQ, KMOD_LALT | KMOD_SHIFT, U'Q', true},
      {altQ, KMOD_LALT, U'@', true},  // the left Alt key is always Alt
      {ctrlO, KMOD_LCTRL, U'o', true},
      {alt8, KMOD_RALT, U'8', true},
      {alt8, KMOD_RALT, U'[', false},  // AltGr with 8 on a German layout
      {alt8, KMOD_RALT | KMOD_LALT, U'[', true},
  };
  for (const Case& c : cases) {
    // The cast makes a failure print the code point as a number, 91 for '['.
    EXPECT_EQ(TextBelongsToKey(c.key, c.modifiers, c.typed), c.belongs)
        << static_cast<std::uint32_t>(c.typed);
  }
}

// The codes that typed text gives, character by character.
std::vector<int> CodesOf(const char* text) {
  // NextCharacter moves the pointer past what it reads and returns 0 at the terminator. The loop
  // tests the character, not its code, so a character with code 0 is still recorded and the text
  // after it is still read.
  std::vector<int> codes;
  while (const char32_t c = NextCharacter(text)) codes.push_back(CharacterCodeOf(c));
  return codes;
}

TEST(TypedTextTest, GivesTheCharactersCodesInThePcsCodePage) {
  EXPECT_EQ(CodesOf("aA;:{\"_+ ~"), (std::vector<int>{97, 65, 59, 58, 123, 34, 95, 43, 32, 126}));
  // Accented letters, currency and Greek have their code page 437 codes.
  EXPECT_EQ(CodesOf("éüÇ£ßµ°"), (std::vector<int>{130, 129, 128, 156, 225, 230, 248}));
  // Characters the PC lacks give nothing to type: the euro, a CJK character, an emoji.
  EXPECT_EQ(CodesOf("€中😀"), (std::vector<int>{0, 0, 0}));
}

TEST(TypedTextTest, MalformedTextIsTakenByteByByte) {
  // 0xC3 opens a two-byte sequence that 'a' cannot complete, and 0xFF never occurs in UTF-8. A
  // braced list adds no terminator, so it is written out.
  const char text[] = {'\xC3', 'a', '\xFF', 'b', '\0'};
  const char* p = text;
  EXPECT_EQ(NextCharacter(p), U'\uFFFD');
  // The broken sequence used up only its first byte, so the 'a' after it is not lost.
  EXPECT_EQ(NextCharacter(p), U'a');
  EXPECT_EQ(NextCharacter(p), U'\uFFFD');
  EXPECT_EQ(NextCharacter(p), U'b');
  EXPECT_EQ(NextCharacter(p), 0u);
}

}  // namespace
