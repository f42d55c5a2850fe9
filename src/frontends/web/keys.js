// The browser's keys as the PC's: a character by what it types (in code page 437), the cursor and
// function keys by scan code, Alt with a letter or a digit by the key's place on the keyboard.

const kCodePage437 =
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»' +
    '░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
    'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0';
const kNamedScans = {
  ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79, PageUp: 73,
  PageDown: 81, Insert: 82, Delete: 83, F2: 60, F3: 61, F4: 62, F6: 64, F7: 65, F8: 66,
  F9: 67, F10: 68,
};
const kNamedCodes = { Enter: 13, Escape: 27 };
// The PC's scan codes for Alt with a letter, a digit, '-' or '='.
const kAltScans = { Minus: 130, Equal: 131 };
'QWERTYUIOP'.split('').forEach((k, i) => { kAltScans['Key' + k] = 16 + i; });
'ASDFGHJKL'.split('').forEach((k, i) => { kAltScans['Key' + k] = 30 + i; });
'ZXCVBNM'.split('').forEach((k, i) => { kAltScans['Key' + k] = 44 + i; });
'1234567890'.split('').forEach((k, i) => { kAltScans['Digit' + k] = 120 + i; });

function characterCode(character) {
  const c = character.codePointAt(0);
  if (c >= 32 && c <= 126) return c;
  const i = kCodePage437.indexOf(character);
  return i >= 0 ? 128 + i : 0;
}

// Keys that the browser and its user rely on.
function browserKey(event) {
  const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
  if (event.key === 'F5' || event.key === 'F11' || event.key === 'F12') return true;
  if (event.metaKey || key === 'Tab') return true;
  if (event.ctrlKey && event.shiftKey && (key === 'i' || key === 'j')) return true;
  return event.ctrlKey && !event.altKey && ['l', 't', 'w', 'n', 'r', 'q'].includes(key);
}

// The page's own keys: F1 the help, Backspace the undo, Esc a stop during the movie.
export function pageKey(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return null;
  if (event.key === 'F1') return 'help';
  if (event.key === 'Backspace') return 'undo';
  if (event.key === 'Escape') return 'escape';
  return null;
}

// [code, scan] for the PC, or null when the key is not the PC's. AltGr, which Windows reports as
// Ctrl and Alt, types its character.
export function pcKey(event) {
  if (event.isComposing || browserKey(event)) return null;
  const altGraph = Boolean(event.getModifierState && event.getModifierState('AltGraph'));
  const alt = event.altKey && !altGraph;
  const control = event.ctrlKey && !altGraph;
  if (alt && !control) {
    const scan = kAltScans[event.code];
    return scan ? [0, scan] : null;
  }
  if (event.key in kNamedScans) return [0, kNamedScans[event.key]];
  if (event.key in kNamedCodes) return [kNamedCodes[event.key], 0];
  if (control && !alt && /^[a-z]$/i.test(event.key)) {
    return [event.key.toUpperCase().charCodeAt(0) - 64, 0];
  }
  if ([...event.key].length === 1 && !control) {
    const code = characterCode(event.key);
    return code ? [code, 0] : null;
  }
  return null;
}
