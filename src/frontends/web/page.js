// The page's composition: the program's runs, the canvas, the keys from anywhere on the page, the
// keypad and the pointer, the link, the controls (undo, stop, start again, the adapter, the saved
// picture and movie, the SVG, the look, the binocular layout, the object and an object file
// opened, full screen, help), the line that says what the view is,
// and the errors.
import { kFaultIn } from './contract.js';
import { fitCanvas, placeKeypad } from './layout.js';
import { fillHelp, fillKeypad } from './help.js';
import { pageKey, pcKey } from './keys.js';
import { bytesOf, chooseLook, decodeLink, linkOf, smoothWanted, withoutLastKey } from './link.js';
import { FrameClock } from './pace.js';
import { attachPointer } from './pointer.js';
import { startProgram } from './program.js';

// What only a saved file needs is loaded when the first file is saved.
const files = () => Promise.all([import('./png.js'), import('./movie_gif.js')])
  .then(([png, recorder]) => ({ ...png, ...recorder }));

const $ = (id) => document.getElementById(id);
const root = document.documentElement;
const canvas = $('screen');
const area = $('screen-area');
const context = canvas.getContext('2d', { alpha: false });
const work = document.createElement('canvas');
const workContext = work.getContext('2d', { alpha: false });
const keypad = $('keypad');
const help = $('help');

let state = 'loading';
let runId = 0;
let program = null;  // the run the page shows
let args = [];  // the command line of the query's options
let script = '';  // every key of the session, as a key script
let beforeMovie = null;  // while the movie plays: the script before its M
let beforeQuit = null;  // after the quit key: the script before it
let wakeProgram = null;
let laidOut = '';  // the picture's shape the canvas was last laid out for
let replayStart = 0;
let copiedLink = null;  // the link that the status line shows as copied (or shows)
// An object file opened on the page, chosen or dropped on the picture: { name, text (bytes),
// numbers (its object, from the program's own reader) }, or null. A link cannot carry it.
let objectFile = null;
const clock = new FrameClock();

function setState(next) {
  if (state === 'error') return;
  const previous = state;
  state = next;
  root.dataset.veltorState = next;
  showStop(next === 'movie' || !$('replay').hidden);
  $('start-again').hidden = next !== 'ended';
  if (next === 'waiting' || next === 'ended' || next === 'movie') describeView(previous);
}

// Stop takes Undo's place while the movie or a replay runs, so that nothing moves.
function showStop(shown) {
  $('stop').hidden = !shown;
  $('undo').hidden = shown;
}

function atIntro() { return script === '' && state === 'waiting'; }

// The line under the picture, read from the program's state; its changes are announced.
function describeView(previous) {
  let line;
  if (state === 'movie') {
    line = 'The movie plays: Stop or Esc goes back to the picture before it.';
  } else if (state === 'ended') {
    line = 'The run has ended. Start again goes back to the picture before Q.';
  } else if (atIntro()) {
    line = 'The intro: press Return, or tap the picture, to start.';
  } else {
    const view = program ? program.view() : null;
    if (!view) return;
    $('depth').setAttribute('aria-pressed', String(view.depth));
    const steps = Math.abs(view.zoom) + (Math.abs(view.zoom) === 1 ? ' step' : ' steps');
    const zoom = view.zoom === 0 ? 'not zoomed' : `zoomed ${view.zoom > 0 ? 'in' : 'out'} ${steps}`;
    line = `${view.flat ? 'Flat' : 'Perspective'} view, binocular pair ${view.binocular ? 'on' : 'off'}, ` +
      `axes ${view.axes ? 'on' : 'off'}, ` +
      (view.slice === null ? '' : `slice at w = ${view.slice.toFixed(2).replace('-0.00', '0.00')}, `) +
      (view.depth ? 'depth by w, ' : '') + zoom + (previous === 'movie' ? '. The movie has ended.' : '');
  }
  if ($('view-line').textContent !== line) $('view-line').textContent = line;
}

// Faults: one line, and a link to the page without the part at fault: the link's keys, an
// option of the address (`faultIn` is its name), or all of it.
function fail(faultIn, line) {
  if (state === 'error') return;
  const url = new URL(location.href);
  const option = faultIn !== kFaultIn.linkKeys && faultIn !== kFaultIn.run;
  if (faultIn === kFaultIn.linkKeys) url.hash = '';
  else if (option) url.searchParams.delete(faultIn);
  else url.search = url.hash = '';
  // The page's options are its address's: ?video-memory= where the command line has --video-memory.
  $('message-line').textContent = option ? line.replaceAll('--' + faultIn, `?${faultIn}=`) : line;
  $('start-afresh').href = url.pathname + url.search + url.hash;
  $('message').hidden = false;
  $('replay').hidden = true;
  setState('error');
  $('view-line').textContent = '';
  layout();
}

// The canvas, in the shape of the run's monitor (before the first run reports it, the 4:3 that
// every card's monitor has).
function layout() {
  const aspect = program && program.aspect()[0] > 0 ? program.aspect() : [4, 3];
  laidOut = aspect.join(':');
  const place = placeKeypad($('stage'), keypad, aspect, keypadWanted);
  if (place === 'over') {
    if (keypadPlace !== 'over') keypadOver = false;
    keypad.hidden = !keypadOver;
  }
  keypadPlace = place;
  $('keypad-toggle').setAttribute('aria-expanded', String(!keypad.hidden));
  fitCanvas(canvas, area, aspect);
  redraw();
}

function redraw() {
  const picture = program && program.render(canvas.width, canvas.height);
  if (picture) paint(picture.pixels, picture.width, picture.height);
}

// The smooth look's drawing, loaded when the look is first wanted; null until it is there.
let strokeLines = null;
function smoothStroke() {
  if (strokeLines === null) {
    strokeLines = false;
    import('./smooth_look.js').then((look) => {
      strokeLines = look.strokeLines;
      redraw();
    }, () => { strokeLines = null; });
  }
  return strokeLines || null;
}

function paint(pixels, width, height) {
  // The binocular pair side by side came or went: the canvas takes the picture's shape first.
  if (program && program.aspect()[0] > 0 && program.aspect().join(':') !== laidOut) {
    layout();
    return;
  }
  // The smooth look draws the page's lines instead, where the screen shows lines.
  const stroke = smoothWanted() && program ? smoothStroke() : null;
  const lines = stroke && program.shownLines();
  if (lines) {
    stroke(context, canvas.width, canvas.height, lines);
    return;
  }
  if (work.width !== width || work.height !== height) {
    work.width = width;
    work.height = height;
  }
  workContext.putImageData(new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset,
    pixels.length), width, height), 0, 0);
  context.imageSmoothingEnabled = false;
  context.drawImage(work, 0, 0, canvas.width, canvas.height);
}

// The link.
function showLink() {
  const link = linkOf(script);
  const url = location.pathname + location.search + (link || '');
  history.replaceState(null, '', url);
  const tooLong = 'This session is too long to share as a link.';
  const copiedGone = copiedLink !== null && copiedLink !== location.href;
  if (link === null) $('status').textContent = tooLong;
  else if ($('status').textContent === tooLong || copiedGone) $('status').textContent = '';
  if (copiedGone) copiedLink = null;
}

function wake() {
  const resolve = wakeProgram;
  wakeProgram = null;
  if (resolve) resolve();
}

// What a run calls back; a run the page has left behind is stopped at its next wait.
function pageFor(id) {
  const current = () => id === runId;
  const never = new Promise(() => {});
  return {
    paint(pixels, width, height) { if (current()) paint(pixels, width, height); },
    text(lines) { if (current()) $('text').textContent = lines; },
    setState(next) { if (current()) setState(next); },
    typed(piece) {
      if (!current()) return;
      script += bytesOf(piece);
      showLink();
    },
    replayProgress(done, total) {
      if (!current() || performance.now() - replayStart < 300) return;
      if ($('replay').hidden) {
        $('replay').hidden = false;
        showStop(true);
        layout();
      }
      $('replay-progress').value = total > 0 ? done / total : 1;
    },
    replayEnded(kept) {
      if (!current()) return;
      script = bytesOf(kept);
      showLink();
      if (!$('replay').hidden) {
        $('replay').hidden = true;
        showStop(false);
        layout();
      }
    },
    movieStarted(before) {
      if (!current()) return;
      beforeMovie = bytesOf(before);
      setState('movie');
      showStop(true);
    },
    input() {
      if (!current()) return never;
      clock.restart();
      beforeMovie = null;
      return new Promise((resolve) => { wakeProgram = resolve; });
    },
    frame(hz) { return current() ? clock.next(hz) : never; },
    yieldToBrowser() {
      if (!current()) return never;
      clock.restart();
      return new Promise((resolve) => setTimeout(resolve, 0));
    },
    fail(faultIn, line) { if (current()) fail(faultIn, line); },
    ended(before) {
      if (!current()) return;
      beforeQuit = bytesOf(before);
      setState('ended');
      $('start-again').focus();
    },
  };
}

// A fresh run of the program, typing `keys` first.
async function run(keys) {
  const id = ++runId;
  program = null;
  wakeProgram = null;
  beforeMovie = beforeQuit = null;
  script = keys;
  state = 'loading';
  root.dataset.veltorState = state;
  $('message').hidden = true;
  $('start-again').hidden = true;
  showStop(false);
  $('replay').hidden = true;
  showLink();
  replayStart = performance.now();
  layout();
  const started = await startProgram({ args, script: keys, object: objectFile && objectFile.numbers,
    page: pageFor(id),
    canvasWidth: canvas.width, canvasHeight: canvas.height });
  if (id !== runId) return;
  program = started;
  layout();
  if (state === 'waiting') describeView('loading');
}

function typeKey(code, scan) {
  if (!program || !['waiting', 'running', 'movie'].includes(state)) return;
  program.key(code, scan);
  wake();
}

// The way back: one key, the movie, the quit key.
function undo() {
  if (state === 'loading' || state === 'error' || script === '') return;
  if (program && program.replaying()) return;
  run(withoutLastKey(script));
}

function stop() {
  if (program && program.replaying()) program.stopReplay();
  else if (state === 'movie' && beforeMovie !== null) run(beforeMovie);
}

// The keys: from anywhere on the page but a form control; Enter and Space on a focused button
// or link are its own.
function formControl(target) {
  return target instanceof HTMLSelectElement || target instanceof HTMLInputElement ||
    target instanceof HTMLTextAreaElement || (target && target.isContentEditable);
}

document.addEventListener('keydown', (event) => {
  const menu = document.querySelector('.menu:not([hidden])');
  if (event.key === 'Escape' && menu) {
    event.preventDefault();
    showMenu(menu, false);
    $(menu.dataset.button).focus();
    return;
  }
  if (formControl(event.target)) return;
  const control = event.target instanceof HTMLButtonElement || event.target instanceof HTMLAnchorElement;
  if (control && (event.key === 'Enter' || event.key === ' ')) return;
  const own = pageKey(event);
  if (own === 'help' || (own === 'escape' && !help.hidden)) {
    event.preventDefault();
    showHelp(help.hidden);
    return;
  }
  // The open help keeps every key: its own scroll, Tab through it, none for the program.
  if (!help.hidden) return;
  if (own === 'undo') {
    event.preventDefault();
    undo();
    return;
  }
  if (own === 'escape' && (state === 'movie' || (program && program.replaying()))) {
    event.preventDefault();
    stop();
    return;
  }
  const key = pcKey(event);
  if (key === null) return;
  event.preventDefault();
  typeKey(key[0], key[1]);
});

// A click (not a key) on a control gives the keys back to the picture.
function clicked(id, action) {
  $(id).addEventListener('click', (event) => {
    action();
    if (event.detail > 0 && document.activeElement === $(id)) canvas.focus({ preventScroll: true });
  });
}

fillKeypad(keypad);
keypad.addEventListener('click', (event) => {
  const button = event.target.closest('button');
  if (!button) return;
  typeKey(Number(button.dataset.code), 0);
  if (event.detail > 0) canvas.focus({ preventScroll: true });
});
// The keypad's toggle: the keypad beside or below the picture, or, over a pair side by side that
// leaves it no room, the keypad over the picture.
let keypadWanted = false;
let keypadOver = false;
let keypadPlace = '';
function toggleKeypad() {
  if (keypadPlace === 'over') keypadOver = !keypadOver;
  else keypadWanted = !keypadWanted;
  layout();
}

attachPointer(canvas, {
  program: () => program,
  state: () => (atIntro() ? 'intro' : state),
  wake,
  typeKey,
});

// Help.
const kHelpOffered = 'New here? Press ? or F1 for the keys.';
fillHelp(help);
function showHelp(shown) {
  help.hidden = !shown;
  // The open help keeps the keys: the keypad's too.
  keypad.inert = shown;
  $('help-toggle').setAttribute('aria-expanded', String(shown));
  try { localStorage.setItem('veltor-help-seen', '1'); } catch { /* storage refused */ }
  if (shown) {
    if ($('status').textContent === kHelpOffered) $('status').textContent = '';
    help.scrollTop = 0;
    help.focus({ preventScroll: true });
  } else {
    canvas.focus({ preventScroll: true });
  }
}

// The controls.
clicked('undo', undo);
clicked('stop', stop);
clicked('start-again', () => run(beforeQuit || ''));
clicked('keypad-toggle', toggleKeypad);
clicked('help-toggle', () => showHelp(help.hidden));
$('help-close').addEventListener('click', () => showHelp(false));
clicked('copy-link', () => {
  const link = location.href;
  const without = objectFile ? ` (without ${objectFile.name}: a link cannot carry a file)` : '';
  const done = () => { $('status').textContent = 'Link copied' + without; copiedLink = link; };
  const shown = () => { $('status').textContent = link; copiedLink = link; };
  if (navigator.clipboard) navigator.clipboard.writeText(link).then(done, shown);
  else shown();
});
// The menus of the controls bar (Save, View): open while the button says so; a button chosen in
// it, Esc or a click elsewhere closes it.
function showMenu(menu, shown) {
  menu.hidden = !shown;
  $(menu.dataset.button).setAttribute('aria-expanded', String(shown));
  if (!shown) return;
  // Centred over its button, moved as far as it must be to stay on the screen.
  const holder = menu.parentElement.getBoundingClientRect();
  const width = menu.getBoundingClientRect().width;
  const left = Math.min(Math.max(0, holder.left + (holder.width - width) / 2),
    Math.max(0, document.documentElement.clientWidth - width));
  menu.style.left = `${left - holder.left}px`;
}
for (const menu of document.querySelectorAll('.menu')) {
  const button = menu.previousElementSibling;
  menu.dataset.button = button.id;
  button.addEventListener('click', () => {
    const shown = menu.hidden;
    showMenu(menu, shown);
    if (shown) menu.querySelector('button, select').focus({ preventScroll: true });
  });
  menu.addEventListener('click', (event) => {
    if (event.target.closest('button')) closeMenuAfterChoice(menu);
  });
}
// After a choice in a menu the keys go back to the picture.
function closeMenuAfterChoice(menu) {
  if (menu) showMenu(menu, false);
  canvas.focus({ preventScroll: true });
}
document.addEventListener('pointerdown', (event) => {
  const holder = event.target.closest('.menu-holder');
  for (const menu of document.querySelectorAll('.menu')) {
    if (menu.parentElement !== holder) showMenu(menu, false);
  }
});
clicked('save-picture', async () => {
  const picture = program && program.savedPicture();
  if (!picture) return;
  const { download, pngOf } = await files();
  download(await pngOf(picture), 'veltor.png');
});
clicked('save-svg', async () => {
  if (state === 'loading' || state === 'error') return;
  // During the movie, the picture on the page now, as "Save picture" takes it.
  const pages = state === 'movie' && program ? program.pagesShown() : 0;
  try {
    const { download, recordSvg } = await files();
    const svg = await recordSvg(args, script, objectFile, pages);
    download(new Blob([svg], { type: 'image/svg+xml' }), 'veltor.svg');
  } catch (error) {
    $('status').textContent = 'The SVG could not be written: ' + error.message;
  }
});
// The binocular menu: ?binocular=cross-eyed or parallel in the link, the picture shown again. Its
// values are the layouts' names on the command line, the default first.
const kBinocularLayouts = [...$('binocular').options].map((option) => option.value);
$('binocular').addEventListener('change', () => {
  const url = new URL(location.href);
  if ($('binocular').value === kBinocularLayouts[0]) url.searchParams.delete('binocular');
  else url.searchParams.set('binocular', $('binocular').value);
  history.replaceState(null, '', url.pathname + url.search + url.hash);
  readQuery();
  if (program) program.setBinocular($('binocular').value);
  layout();
  closeMenuAfterChoice($('view-items'));
});
$('look').setAttribute('aria-pressed', String(smoothWanted()));
clicked('look', () => {
  chooseLook(!smoothWanted());
  $('look').setAttribute('aria-pressed', String(smoothWanted()));
  redraw();
});
// Depth: the program's own key W, kept in the link's keys as when typed; the button shows what
// the program shows, also after a W typed or ?depth.
clicked('depth', () => {
  typeKey('W'.charCodeAt(0), 0);
  closeMenuAfterChoice($('view-items'));
});
clicked('save-movie', async () => {
  const button = $('save-movie');
  if (button.disabled || state === 'loading' || state === 'error') return;
  button.disabled = true;
  const status = $('status');
  status.textContent = 'Recording the movie';
  try {
    const { download, recordMovie } = await files();
    const gif = await recordMovie(args, script, objectFile, (share) => {
      status.textContent = `Recording the movie: ${Math.round(share * 100)}%`;
    });
    download(new Blob([gif], { type: 'image/gif' }), 'veltor.gif');
    status.textContent = 'Movie saved';
  } catch (error) {
    status.textContent = 'The movie could not be recorded: ' + error.message;
  } finally {
    button.disabled = false;
  }
});
clicked('full-screen', () => {
  if (document.fullscreenElement) document.exitFullscreen();
  else if ($('app').requestFullscreen) $('app').requestFullscreen();
});
document.addEventListener('fullscreenchange', () => {
  const full = Boolean(document.fullscreenElement);
  $('full-screen').setAttribute('aria-pressed', String(full));
  $('full-screen').textContent = full ? 'Leave full screen' : 'Full screen';
});

// The object menu: ?object=NAME in the link (none for the cross), the session's keys typed again
// on the object chosen.
$('object').addEventListener('change', () => {
  objectFile = null;
  const url = new URL(location.href);
  if ($('object').value === 'cross') url.searchParams.delete('object');
  else url.searchParams.set('object', $('object').value);
  history.replaceState(null, '', url.pathname + url.search + url.hash);
  closeMenuAfterChoice($('view-items'));
  if (state === 'error') {
    location.assign(url.href);
    return;
  }
  readQuery();
  run(script);
});

// An object file, chosen or dropped on the picture: read by the program's own reader, the
// session's keys typed again on its object, the page saying that the link cannot carry it. A bad
// file is its one line, and the session goes on as it was.
async function openObjectFile(chosen) {
  if (!chosen) return;
  try {
    const file = { name: chosen.name, text: new Uint8Array(await chosen.arrayBuffer()) };
    const { readObject } = await files();
    objectFile = { ...file, numbers: await readObject(file) };
  } catch (error) {
    $('status').textContent = error.message;
    return;
  } finally {
    canvas.focus({ preventScroll: true });
  }
  // After a fault, the page without the part at fault.
  const url = new URL(state === 'error' ? $('start-afresh').href : location.href);
  const keys = state === 'error' ? decodeLink(url.hash).bytes || '' : script;
  url.searchParams.delete('object');
  history.replaceState(null, '', url.pathname + url.search + url.hash);
  state = 'loading';
  if (!readQuery()) return;
  copiedLink = null;
  $('status').textContent =
    `The object is ${objectFile.name}'s. This session's link cannot carry the file: it leaves it out.`;
  run(keys);
}
clicked('open-file', () => $('object-file').click());
$('object-file').addEventListener('change', () => {
  openObjectFile($('object-file').files[0]);
  $('object-file').value = '';
});
area.addEventListener('dragover', (event) => {
  if (event.dataTransfer.types.includes('Files')) event.preventDefault();
});
area.addEventListener('drop', (event) => {
  event.preventDefault();
  openObjectFile(event.dataTransfer.files[0]);
});

// The adapter menu: the same keys and video memory on another adapter.
$('adapter').addEventListener('change', () => {
  const url = new URL(location.href);
  url.searchParams.set('adapter', $('adapter').value);
  history.replaceState(null, '', url.pathname + url.search + url.hash);
  if (state === 'error') {
    // A fresh start on the adapter chosen, without the part at fault.
    const afresh = new URL($('start-afresh').href);
    afresh.searchParams.set('adapter', $('adapter').value);
    location.assign(afresh.href);
    return;
  }
  readQuery();
  closeMenuAfterChoice(null);
  run(script);
});

// A link pasted into the address bar of the same tab.
window.addEventListener('hashchange', () => {
  const decoded = decodeLink(location.hash);
  if (decoded.error) {
    fail(kFaultIn.linkKeys, decoded.error);
    return;
  }
  if (decoded.bytes !== script || state === 'error') {
    state = 'loading';
    run(decoded.bytes);
  }
});

new ResizeObserver(layout).observe(area);
new ResizeObserver(layout).observe($('stage'));
// A failure is shown on the page, in one line, and so is not reported again as unhandled.
window.addEventListener('error', (event) => {
  event.preventDefault();
  fail(kFaultIn.run, 'the page failed: ' + event.message);
});
window.addEventListener('unhandledrejection', (event) => {
  event.preventDefault();
  fail(kFaultIn.run, 'the page failed: ' + (event.reason && event.reason.message || event.reason));
});

// The query's options as the command line's; false after a fault.
function readQuery() {
  const query = new URLSearchParams(location.search);
  args = [];
  if (query.has('adapter')) {
    const adapter = query.get('adapter').toLowerCase();
    if (/[^\x21-\x7e]/.test(adapter)) {
      fail('adapter', '?adapter= holds a character that no adapter\'s name has');
      return false;
    }
    args.push('--adapter=' + adapter);
    $('adapter').value = adapter;
  }
  if (query.has('video-memory')) args.push('--video-memory=' + query.get('video-memory'));
  if (query.has('binocular')) args.push('--binocular=' + query.get('binocular'));
  if (query.has('depth')) args.push('--depth');
  $('depth').setAttribute('aria-pressed', String(query.has('depth')));
  // ?slice starts with the slice at w = 0, ?slice=C at C.
  if (query.has('slice')) args.push(query.get('slice') === '' ? '--slice' : '--slice=' + query.get('slice'));
  if (query.has('look')) args.push('--look=' + query.get('look'));
  // ?object=24-cell, say: a built-in object; one the menu does not list is added to it.
  const object = query.get('object') || 'cross';
  if (query.has('object')) args.push('--object=' + object);
  // An object file opened: the choice names it, for as long as it is shown.
  const fileOption = $('object').querySelector('[data-file]');
  if (fileOption) fileOption.remove();
  if (objectFile) {
    const option = new Option(objectFile.name, '');
    option.dataset.file = '';
    $('object').add(option);
  } else if (![...$('object').options].some((option) => option.value === object)) {
    $('object').add(new Option(object, object));
  }
  $('object').value = objectFile ? '' : object;
  $('binocular').value = kBinocularLayouts.includes(query.get('binocular')) ? query.get('binocular')
    : kBinocularLayouts[0];
  return true;
}

// Start-up.
const touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
keypadWanted = touch;
layout();
let firstVisit = false;
try { firstVisit = !localStorage.getItem('veltor-help-seen'); } catch { /* storage refused */ }
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('service_worker.js').catch(() => {});
}
// A first visit opens the help, but a shared link shows its picture and only offers the help.
if (firstVisit && location.hash.startsWith('#keys=')) {
  $('status').textContent = kHelpOffered;
  canvas.focus({ preventScroll: true });
} else if (firstVisit) {
  showHelp(true);
} else {
  canvas.focus({ preventScroll: true });
}
if (readQuery()) {
  const decoded = decodeLink(location.hash);
  if (decoded.error) fail(kFaultIn.linkKeys, decoded.error);
  else run(decoded.bytes);
}
