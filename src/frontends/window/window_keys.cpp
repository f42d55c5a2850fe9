// The window's key translation.
#include "frontends/window/window_keys.h"

#include <array>

namespace {

// Two routes lead from SDL to the PC's codes. A key press goes through TranslateKeyDown, which
// picks the window's own action or a PC key and gives None for keys whose character is to come as
// text. That text is read by NextCharacter, one character at a time, and turned into a code page
// 437 code by CharacterCodeOf. TextBelongsToKey joins the routes where one press yields both a key
// and text. Nothing here keeps state, so dropping the text is up to the caller.
constexpr WindowKey Typed(Key key) { return WindowKey{WindowKeyAction::Type, key}; }

// Unicode of code page 437's characters 128 to 175 (accented letters, currency, punctuation).
constexpr std::array<char16_t, 48> kCodePage437From128 = {
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
};
// Unicode of code page 437's characters 224 to 255 (Greek letters and mathematics).
constexpr std::array<char16_t, 32> kCodePage437From224 = {
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ',      u'Ω',
    u'δ', u'∞', u'φ', u'ε', u'∩', u'≡', u'±', u'≥', u'≤', u'⌠',      u'⌡',
    u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0',
};

// Keys without a character: they give 0 and their scan code.
std::uint8_t ScanCodeOf(SDL_Keycode key, std::uint16_t modifiers) {
  const bool numLock = (modifiers & KMOD_NUM) != 0;
  switch (key) {
    case SDLK_UP: return scan::kUp;
    case SDLK_DOWN: return scan::kDown;
    case SDLK_LEFT: return scan::kLeft;
    case SDLK_RIGHT: return scan::kRight;
    case SDLK_HOME: return scan::kHome;
    case SDLK_END: return scan::kEnd;
    case SDLK_PAGEUP: return scan::kPgUp;
    case SDLK_PAGEDOWN: return scan::kPgDn;
    case SDLK_INSERT: return scan::kIns;
    case SDLK_DELETE: return scan::kDel;
    case SDLK_F12: return scan::kF12;
    default: break;
  }
  // F1 to F10 have consecutive keycodes and scan codes, so Shift+F5 gives kF1 + 4. F12 lies
  // outside that run and has its own case above.
  if (key >= SDLK_F1 && key <= SDLK_F10)
    return static_cast<std::uint8_t>(scan::kF1 + (key - SDLK_F1));
  // Without Num Lock the keypad is the cursor block; with it, its digits come as text.
  if (numLock) return 0;
  // SDL's keypad keycodes are the same with Num Lock on or off, hence the modifier test before
  // this. Keypad 5 has no cursor meaning and gives 0.
  switch (key) {
    case SDLK_KP_8: return scan::kUp;
    case SDLK_KP_2: return scan::kDown;
    case SDLK_KP_4: return scan::kLeft;
    case SDLK_KP_6: return scan::kRight;
    case SDLK_KP_7: return scan::kHome;
    case SDLK_KP_1: return scan::kEnd;
    case SDLK_KP_9: return scan::kPgUp;
    case SDLK_KP_3: return scan::kPgDn;
    case SDLK_KP_0: return scan::kIns;
    case SDLK_KP_PERIOD: return scan::kDel;
    default: return 0;
  }
}

}  // namespace

// The first match wins, so the window's own combinations are tested before the PC keys they
// contain: Alt+Enter would otherwise type a plain Enter.
WindowKey TranslateKeyDown(SDL_Keycode key, std::uint16_t modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
  if (key == SDLK_F11 || (alt && enter)) return {WindowKeyAction::ToggleFullScreen, {}};
  // The mask leaves out Num Lock and Caps Lock, which may be on. With Shift, F2 falls through to
  // ScanCodeOf and reaches the PC.
  if (key == SDLK_F2 && (modifiers & (KMOD_ALT | KMOD_CTRL | KMOD_SHIFT)) == 0) {
    return {WindowKeyAction::ToggleLook, {}};
  }
  if (key == SDLK_F3 && (modifiers & (KMOD_ALT | KMOD_CTRL | KMOD_SHIFT)) == 0) {
    return {WindowKeyAction::CycleBinocular, {}};
  }
  // This must precede the F4 test below, whose mask doesn't exclude Alt.
  if ((alt && key == SDLK_F4) || (ctrl && key == SDLK_PAUSE)) return {WindowKeyAction::Close, {}};
  if (key == SDLK_F4 && (modifiers & (KMOD_CTRL | KMOD_SHIFT)) == 0) {
    return {WindowKeyAction::NextObject, Key{0, static_cast<std::uint8_t>(scan::kF1 + 3)}};
  }
  if (enter) return Typed(CharacterKey(13));
  if (key == SDLK_ESCAPE) return {WindowKeyAction::StopMovie, CharacterKey(27)};
  if (key == SDLK_BACKSPACE) return {WindowKeyAction::TakeBack, CharacterKey(8)};
  if (key == SDLK_TAB) return Typed(CharacterKey(9));
  // The PC gives Ctrl with a letter as the letter's place in the alphabet, and Alt with a letter
  // or digit as 0 and the key's Alt code. Ctrl with Alt is left to the text, as some layouts type
  // characters with it (AltGr).
  const auto character = static_cast<char32_t>(key >= 0 && key < 128 ? key : 0);
  // Keycodes above 127, such as the arrows, arrive here as character 0.
  if (ctrl && !alt) {
    if (const std::uint8_t code = ControlCode(character); code != 0) {
      return {WindowKeyAction::TypeInsteadOfText, CharacterKey(code)};
    }
  }
  if (alt && !ctrl) {
    if (const std::uint8_t scanCode = AltScanCode(character); scanCode != 0) {
      return {WindowKeyAction::TypeInsteadOfText, ExtendedKey(scanCode)};
    }
  }
  if (const std::uint8_t scanCode = ScanCodeOf(key, modifiers); scanCode != 0) {
    return Typed(ExtendedKey(scanCode));
  }
  return {};
}

bool TextBelongsToKey(const WindowKey& key, std::uint16_t modifiers, char32_t typed) {
  const bool rightAltAlone =
      (modifiers & KMOD_RALT) != 0 && (modifiers & KMOD_LALT) == 0 && (modifiers & KMOD_CTRL) == 0;
  // Ctrl keys carry a nonzero code, so their text always belongs to them. Alt keys have code 0 and
  // are told apart by scan code: for AltGr+8 typing '[', the scan codes differ and the text wins.
  if (!rightAltAlone || key.key.code != 0) return true;
  return AltScanCode(typed) == key.key.scan;
}

// 0 can mean "none" because no match below yields it. Control characters and 127 give 0 too.
std::uint8_t CharacterCodeOf(char32_t character) {
  if (character >= 32 && character <= 126) return static_cast<std::uint8_t>(character);
  for (std::size_t i = 0; i < kCodePage437From128.size(); ++i) {
    // 'é' is at index 2, so it gives 130.
    if (kCodePage437From128[i] == character) return static_cast<std::uint8_t>(128 + i);
  }
  for (std::size_t i = 0; i < kCodePage437From224.size(); ++i) {
    if (kCodePage437From224[i] == character) return static_cast<std::uint8_t>(224 + i);
  }
  return 0;
}

char32_t NextCharacter(const char*& text) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and pass the lead <
  // 0x80 test.
  const auto byte = [&](int i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead == 0) return 0;
  int length = 0;
  char32_t character = 0;
  if (lead < 0x80) {
    length = 1;
    character = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    character = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    character = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    character = lead & 0x07;
  } else {
    // Stepping over the bad byte keeps a caller's loop moving.
    ++text;
    return U'\uFFFD';
  }
  for (int i = 1; i < length; ++i) {
    // The terminating zero fails this test as well, so a sequence cut short is never read past its
    // end. Only the lead byte is skipped, leaving what follows to be read afresh.
    if ((byte(i) & 0xC0) != 0x80) {
      ++text;
      return U'\uFFFD';
    }
    // Each continuation byte adds six bits: for C3 A9, 3 shifted gives 192, plus 41 is 233, 'é'.
    character = (character << 6) | (byte(i) & 0x3F);
  }
  text += length;
  return character;
}
