// The page's half of the web front end: the canvas, the keys, the keypad, the pointer, the link
// and the saved picture. It comes before emscripten's code in veltor.js and sets up `Module`.
'use strict';

var veltorPage = (function () {
  const root = document.documentElement;
  const canvas = document.getElementById('screen');
  const area = document.getElementById('screen-area');
  const message = document.getElementById('message');
  const textScreen = document.getElementById('text');
  const replayBox = document.getElementById('replay');
  const replayProgress = document.getElementById('replay-progress');
  const keypad = document.getElementById('keypad');
  const keypadToggle = document.getElementById('keypad-toggle');
  const startAgain = document.getElementById('start-again');
  const status = document.getElementById('status');
  const adapterChoice = document.getElementById('adapter');
  const binocularChoice = document.getElementById('binocular');
  const kBinocularLayouts = ['colours', 'cross-eyed', 'parallel'];
  const context = canvas.getContext('2d', { alpha: false });
  const work = document.createElement('canvas');
  const workContext = work.getContext('2d', { alpha: false });

  const kMostScriptBytes = 64 * 1024;
  const kPinchNotch = 0.1;  // of the picture's width, per zoom step
  const kWheelNotch = 100;  // pixels of wheel travel per notch

  let state = 'loading';
  let runtimeReady = false;  // the program can be called
  let script = '';  // every key typed since the start, one character a byte of the key script
  let replayStart = 0;
  let wakeProgram = null;
  let lastFrame = -Infinity;
  let screens = 1;  // the monitor's 4:3 screens side by side in the picture: 2 for the pair

  function setState(next) {
    if (state === 'error') return;
    state = next;
    root.dataset.veltorState = next;
  }

  function fail(line) {
    if (state === 'error') return;
    message.textContent = line;
    message.hidden = false;
    replayBox.hidden = true;
    setState('error');
  }

  // The canvas: 4:3 (8:3 for the binocular pair side by side), as large as the viewport allows
  // above the controls.
  function layout() {
    const below = document.getElementById('controls').offsetHeight +
        (keypad.hidden ? 0 : keypad.offsetHeight) + (replayBox.hidden ? 0 : replayBox.offsetHeight) +
        (message.hidden ? 0 : message.offsetHeight + 10);
    const width = Math.max(160, window.innerWidth);
    const height = Math.max(120, window.innerHeight - below - 4);
    const cssWidth = Math.floor(Math.min(width, height * 4 * screens / 3));
    const cssHeight = Math.floor(cssWidth * 3 / (4 * screens));
    const ratio = window.devicePixelRatio || 1;
    area.style.height = height + 'px';
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    canvas.width = Math.max(1, Math.round(cssWidth * ratio));
    canvas.height = Math.max(1, Math.round(cssHeight * ratio));
    redraw();
  }

  function redraw() {
    if (typeof Module._veltor_render !== 'function' || !runtimeReady) return;
    const size = Module._malloc(8);
    const rgba = Module._veltor_render(canvas.width, canvas.height, size);
    if (rgba) paint(rgba, HEAP32[size >> 2], HEAP32[(size >> 2) + 1]);
    Module._free(size);
  }

  function paint(rgba, width, height, shownScreens = screens) {
    if (shownScreens !== screens) {
      // The pair came or went: the canvas takes its shape, and layout() paints it.
      screens = shownScreens;
      layout();
      return;
    }
    if (work.width !== width || work.height !== height) {
      work.width = width;
      work.height = height;
    }
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    workContext.putImageData(new ImageData(pixels, width, height), 0, 0);
    context.imageSmoothingEnabled = false;
    context.drawImage(work, 0, 0, canvas.width, canvas.height);
  }

  function text(lines) { textScreen.textContent = lines; }

  // Waiting: for input, for the next refresh, for the browser's turn.
  function input() { return new Promise((resolve) => { wakeProgram = resolve; }); }

  function wake() {
    const resolve = wakeProgram;
    wakeProgram = null;
    if (resolve) resolve();
  }

  // A picture at most every refresh of the mode: the first animation frame a period after the
  // last picture (a couple of milliseconds early counts, for the display's jitter).
  function frame(hz) {
    const period = 1000 / hz;
    return new Promise((resolve) => {
      const tick = (time) => {
        if (time - lastFrame >= period - 2) {
          lastFrame = time;
          resolve();
        } else {
          requestAnimationFrame(tick);
        }
      };
      requestAnimationFrame(tick);
    });
  }

  function yieldToBrowser() { return new Promise((resolve) => setTimeout(resolve, 0)); }

  // The link: #keys=SCRIPT, percent-encoded bytes of a key script.
  function encodeScript(bytes) {
    let out = '';
    for (let i = 0; i < bytes.length; ++i) {
      const c = bytes.charCodeAt(i);
      out += /[A-Za-z0-9\-._~{}+]/.test(bytes[i]) ? bytes[i]
                                                 : '%' + c.toString(16).toUpperCase().padStart(2, '0');
    }
    return out;
  }

  // The bytes of the fragment's script, or a string that names the fault.
  function decodeScript(encoded) {
    const bytes = [];
    for (let i = 0; i < encoded.length; ++i) {
      const c = encoded[i];
      if (c === '%') {
        const hex = encoded.substr(i + 1, 2);
        if (!/^[0-9A-Fa-f]{2}$/.test(hex)) {
          return { error: 'malformed percent sign at position ' + (i + 1) + ' of the link\'s keys' };
        }
        bytes.push(parseInt(hex, 16));
        i += 2;
      } else {
        for (const b of new TextEncoder().encode(c)) bytes.push(b);
      }
    }
    if (bytes.includes(0)) return { error: 'the link\'s keys hold a NUL character' };
    return { bytes };
  }

  function showFragment() {
    const url = location.pathname + location.search + (script ? '#keys=' + encodeScript(script) : '');
    history.replaceState(null, '', url);
  }

  function bytesAt(pointer, length) {
    let s = '';
    for (let i = 0; i < length; ++i) s += String.fromCharCode(HEAPU8[pointer + i]);
    return s;
  }

  function typed(pointer, length) {
    script += bytesAt(pointer, length);
    showFragment();
  }

  function replayProgressShown(done, total) {
    if (performance.now() - replayStart < 300) return;
    if (replayBox.hidden) {
      replayBox.hidden = false;
      layout();
    }
    replayProgress.value = total > 0 ? done / total : 1;
  }

  function replayEnded(pointer, length) {
    script = bytesAt(pointer, length);
    showFragment();
    if (!replayBox.hidden) {
      replayBox.hidden = true;
      layout();
    }
  }

  function ended() {
    setState('ended');
    startAgain.hidden = false;
    startAgain.focus();
  }

  // Keys. The PC's character codes of code page 437's characters above 127.
  const kCodePage437 =
      'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»' +
      '░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
      'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0';
  const kNamedScans = {
    ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79, PageUp: 73,
    PageDown: 81, Insert: 82, Delete: 83, F1: 59, F2: 60, F3: 61, F4: 62, F6: 64, F7: 65, F8: 66,
    F9: 67, F10: 68,
  };
  const kNamedCodes = { Enter: 13, Escape: 27, Backspace: 8 };
  // The PC's scan codes for Alt with a letter, a digit, '-' or '=', by the key's place on the
  // keyboard.
  const kAltScans = {};
  'QWERTYUIOP'.split('').forEach((k, i) => { kAltScans['Key' + k] = 16 + i; });
  'ASDFGHJKL'.split('').forEach((k, i) => { kAltScans['Key' + k] = 30 + i; });
  'ZXCVBNM'.split('').forEach((k, i) => { kAltScans['Key' + k] = 44 + i; });
  '1234567890'.split('').forEach((k, i) => { kAltScans['Digit' + k] = 120 + i; });
  kAltScans.Minus = 130;
  kAltScans.Equal = 131;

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

  // [code, scan] for the PC, or null when the key is not the PC's.
  function pcKey(event) {
    if (event.isComposing || browserKey(event)) return null;
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if (event.altKey && !event.ctrlKey && !altGraph) {
      const scan = kAltScans[event.code];
      return scan ? [0, scan] : null;
    }
    if (event.key in kNamedScans) return [0, kNamedScans[event.key]];
    if (event.key in kNamedCodes) return [kNamedCodes[event.key], 0];
    if (event.ctrlKey && !event.altKey && /^[a-z]$/i.test(event.key)) {
      return [event.key.toUpperCase().charCodeAt(0) - 64, 0];
    }
    if ([...event.key].length === 1 && !event.ctrlKey) {
      const code = characterCode(event.key);
      return code ? [code, 0] : null;
    }
    return null;
  }

  function typeKey(code, scan) {
    if (state === 'ended' || state === 'error' || !runtimeReady) return;
    Module._veltor_key(code, scan);
    wake();
  }

  canvas.addEventListener('keydown', (event) => {
    const key = pcKey(event);
    if (key === null) return;
    event.preventDefault();
    typeKey(key[0], key[1]);
  });

  for (const button of keypad.querySelectorAll('button')) {
    button.setAttribute('aria-label', 'key ' + button.textContent + ': ' + button.title);
    button.addEventListener('click', () => typeKey(button.textContent.charCodeAt(0), 0));
  }
  const touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  function showKeypad(shown) {
    keypad.hidden = !shown;
    keypadToggle.setAttribute('aria-expanded', String(shown));
    layout();
  }
  keypadToggle.addEventListener('click', () => showKeypad(keypad.hidden));

  // The pointer: drags turn, the wheel and a pinch zoom.
  const pointers = new Map();
  let pinchDistance = 0;

  function local(event) {
    const box = canvas.getBoundingClientRect();
    return [event.clientX - box.left, event.clientY - box.top];
  }

  function pinchSpan() {
    const [a, b] = [...pointers.values()];
    return Math.hypot(a[0] - b[0], a[1] - b[1]);
  }

  canvas.addEventListener('pointerdown', (event) => {
    canvas.focus();
    if (!runtimeReady || state === 'ended' || state === 'error') return;
    if (Module._veltor_replaying()) {
      Module._veltor_stop_replay();
      return;
    }
    canvas.setPointerCapture(event.pointerId);
    pointers.set(event.pointerId, local(event));
    if (pointers.size === 2) {
      Module._veltor_pointer_release();
      pinchDistance = pinchSpan();
      return;
    }
    if (pointers.size > 2) return;
    const [x, y] = local(event);
    const box = canvas.getBoundingClientRect();
    Module._veltor_pointer_press(x, y, event.shiftKey || event.button === 2 ? 1 : 0, box.width,
                                 box.height);
  });

  canvas.addEventListener('pointermove', (event) => {
    if (!pointers.has(event.pointerId)) return;
    pointers.set(event.pointerId, local(event));
    if (pointers.size === 2) {
      const step = canvas.getBoundingClientRect().width * kPinchNotch;
      const span = pinchSpan();
      const notches = Math.trunc((span - pinchDistance) / step);
      if (notches !== 0) {
        pinchDistance += notches * step;
        Module._veltor_wheel(notches);
        wake();
      }
      return;
    }
    if (pointers.size !== 1) return;
    const [x, y] = local(event);
    Module._veltor_pointer_move(x, y);
    wake();
  });

  function pointerUp(event) {
    if (!pointers.delete(event.pointerId)) return;
    if (pointers.size === 0) Module._veltor_pointer_release();
  }
  canvas.addEventListener('pointerup', pointerUp);
  canvas.addEventListener('pointercancel', pointerUp);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  let wheelTravel = 0;
  canvas.addEventListener('wheel', (event) => {
    event.preventDefault();
    if (!runtimeReady || state === 'ended' || state === 'error') return;
    const scale = event.deltaMode === 1 ? 40 : event.deltaMode === 2 ? 800 : 1;
    wheelTravel += event.deltaY * scale;
    // Towards the screen is a negative deltaY.
    const notches = Math.trunc(-wheelTravel / kWheelNotch);
    if (notches === 0) return;
    wheelTravel += notches * kWheelNotch;
    Module._veltor_wheel(notches);
    wake();
  }, { passive: false });

  // The buttons.
  document.getElementById('replay-stop').addEventListener('click', () => {
    if (runtimeReady) Module._veltor_stop_replay();
  });
  document.getElementById('copy-link').addEventListener('click', () => {
    const link = location.href;
    const done = () => { status.textContent = 'Link copied'; };
    const shown = () => { status.textContent = link; };
    if (navigator.clipboard) {
      navigator.clipboard.writeText(link).then(done, shown);
    } else {
      shown();
    }
  });
  document.getElementById('save-picture').addEventListener('click', () => {
    if (runtimeReady) savePicture();
  });
  startAgain.addEventListener('click', () => {
    location.href = location.pathname + location.search;
  });

  // The saved picture: an 8-bit palette PNG at the mode's own size.
  const crcTable = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });

  function chunk(type, data) {
    const out = new Uint8Array(12 + data.length);
    const view = new DataView(out.buffer);
    view.setUint32(0, data.length);
    for (let i = 0; i < 4; ++i) out[4 + i] = type.charCodeAt(i);
    out.set(data, 8);
    let crc = 0xFFFFFFFF;
    for (let i = 4; i < 8 + data.length; ++i) crc = crcTable[(crc ^ out[i]) & 0xFF] ^ (crc >>> 8);
    view.setUint32(8 + data.length, (crc ^ 0xFFFFFFFF) >>> 0);
    return out;
  }

  async function pngOf(pixels, width, height, palette) {
    const header = new Uint8Array(13);
    const view = new DataView(header.buffer);
    view.setUint32(0, width);
    view.setUint32(4, height);
    header.set([8, 3, 0, 0, 0], 8);
    const rows = new Uint8Array((width + 1) * height);
    for (let y = 0; y < height; ++y) rows.set(pixels.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
    const compressed = new Uint8Array(await new Response(
        new Blob([rows]).stream().pipeThrough(new CompressionStream('deflate'))).arrayBuffer());
    return new Blob([new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
      chunk('PLTE', palette), chunk('IDAT', compressed), chunk('IEND', new Uint8Array(0))],
    { type: 'image/png' });
  }

  async function savePicture() {
    const at = Module._veltor_saved_picture() >> 2;
    const [pixels, width, height, colours] = [HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]];
    const image = HEAPU8.slice(pixels, pixels + width * height);
    const palette = HEAPU8.slice(at * 4 + 16, at * 4 + 16 + 3 * colours);
    const blob = await pngOf(image, width, height, palette);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'veltor.png';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // Start-up: the query's options, the fragment's keys, then the program.

  function start() {
    const query = new URLSearchParams(location.search);
    const args = [];
    if (query.has('adapter')) args.push('--adapter=' + query.get('adapter'));
    if (query.has('video-memory')) args.push('--video-memory=' + query.get('video-memory'));
    if (query.has('binocular')) args.push('--binocular=' + query.get('binocular'));
    adapterChoice.value = query.get('adapter') || 'vga';
    binocularChoice.value = query.get('binocular') || 'colours';
    let bytes = [];
    if (location.hash.startsWith('#keys=')) {
      const encoded = location.hash.slice('#keys='.length);
      if (encoded.length > kMostScriptBytes) {
        fail('the link\'s keys are longer than 64 KB (' + encoded.length + ' characters)');
        return;
      }
      const decoded = decodeScript(encoded);
      if (decoded.error) {
        fail(decoded.error);
        return;
      }
      bytes = decoded.bytes;
    }
    const buffer = Module._veltor_script_buffer(bytes.length);
    HEAPU8.set(bytes, buffer);
    replayStart = performance.now();
    runtimeReady = true;
    layout();
    canvas.focus();
    Module.callMain(args);
  }

  adapterChoice.addEventListener('change', () => {
    const query = new URLSearchParams({ adapter: adapterChoice.value });
    const binocular = new URLSearchParams(location.search).get('binocular');
    if (binocular) query.set('binocular', binocular);
    location.href = location.pathname + '?' + query.toString();
  });
  // The binocular layout: the picture shown again at once, and kept in the link's query.
  binocularChoice.addEventListener('change', () => {
    const query = new URLSearchParams(location.search);
    if (binocularChoice.value === 'colours') {
      query.delete('binocular');
    } else {
      query.set('binocular', binocularChoice.value);
    }
    const search = query.toString();
    history.replaceState(null, '', location.pathname + (search ? '?' + search : '') + location.hash);
    if (runtimeReady) Module._veltor_binocular(kBinocularLayouts.indexOf(binocularChoice.value));
    canvas.focus();
  });
  window.addEventListener('resize', layout);
  // A failure is shown on the page, in one line, and so is not reported again as unhandled.
  window.addEventListener('error', (event) => {
    event.preventDefault();
    fail('the page failed: ' + event.message);
  });
  window.addEventListener('unhandledrejection', (event) => {
    event.preventDefault();
    fail('the page failed: ' + (event.reason && event.reason.message || event.reason));
  });
  canvas.addEventListener('click', () => canvas.focus());

  if (touch) keypad.hidden = false;
  keypadToggle.setAttribute('aria-expanded', String(!keypad.hidden));

  if (location.protocol === 'file:') {
    fail('VELTOR runs from a web server, not from a file: run ./build.sh web and open http://127.0.0.1:8000/');
    Module.instantiateWasm = () => ({});
  } else {
    Module.onRuntimeInitialized = start;
    Module.onAbort = (what) => fail(runtimeReady ? 'the program stopped: ' + what
                                                  : 'VELTOR could not be loaded: ' + what);
  }
  layout();

  return { paint, text, setState, typed, replayProgress: replayProgressShown, replayEnded, input,
    frame, yieldToBrowser, fail, ended };
})();
