// The link: #keys=SCRIPT, the session's key script (bytes of the PC's code page, held as a
// string of one character a byte) percent-encoded, and the keys of a script one by one.

// The longest link's keys the page reads, in characters after #keys=.
export const kMostLinkCharacters = 64 * 1024;

const kKept = /[A-Za-z0-9\-._~{}+]/;

export function encodeScript(bytes) {
  let out = '';
  for (let i = 0; i < bytes.length; ++i) {
    out += kKept.test(bytes[i]) ? bytes[i]
                                : '%' + bytes.charCodeAt(i).toString(16).toUpperCase().padStart(2, '0');
  }
  return out;
}

// The script of `#keys=...` as { bytes }, or { error } naming the fault.
export function decodeLink(hash) {
  if (!hash.startsWith('#keys=')) return { bytes: '' };
  const encoded = hash.slice('#keys='.length);
  if (encoded.length > kMostLinkCharacters) {
    return { error: 'the link\'s keys are longer than 64 KB (' + encoded.length + ' characters)' };
  }
  let bytes = '';
  for (let i = 0; i < encoded.length; ++i) {
    const c = encoded[i];
    if (c === '%') {
      const hex = encoded.substr(i + 1, 2);
      if (!/^[0-9A-Fa-f]{2}$/.test(hex)) {
        return { error: 'malformed percent sign at position ' + (i + 1) + ' of the link\'s keys' };
      }
      bytes += String.fromCharCode(parseInt(hex, 16));
      i += 2;
    } else {
      for (const b of new TextEncoder().encode(c)) bytes += String.fromCharCode(b);
    }
  }
  if (bytes.includes('\0')) return { error: 'the link\'s keys hold a NUL character' };
  return { bytes };
}

// The fragment for a script: '' for none, null when the link would be longer than the page reads.
export function linkOf(bytes) {
  if (bytes === '') return '';
  const encoded = encodeScript(bytes);
  return encoded.length > kMostLinkCharacters ? null : '#keys=' + encoded;
}

// The script without its last key ({Name} or one character).
export function withoutLastKey(bytes) {
  const keys = bytes.match(/\{\{\}|\{[^{}]*\}|[\s\S]/g) || [];
  keys.pop();
  return keys.join('');
}

export function bytesOf(array) {
  let s = '';
  for (let i = 0; i < array.length; ++i) s += String.fromCharCode(array[i]);
  return s;
}

export function arrayOf(bytes) {
  const array = new Uint8Array(bytes.length);
  for (let i = 0; i < bytes.length; ++i) array[i] = bytes.charCodeAt(i);
  return array;
}

// Whether the page's address asks for the smooth look.
export function smoothWanted() { return new URLSearchParams(location.search).get('look') === 'smooth'; }

// Sets the look in the page's address: ?look=smooth, or no look for the PC's pixels.
export function chooseLook(smooth) {
  const url = new URL(location.href);
  if (smooth) url.searchParams.set('look', 'smooth');
  else url.searchParams.delete('look');
  history.replaceState(null, '', url.pathname + url.search + url.hash);
}
