// The program in WebAssembly: a fresh run of it for each start, from the module compiled once.
// `page` is what the run calls back (veltorPage in the C++): its pictures, text, states and waits.
import createVeltor from './veltor.js';

import { kFaultIn, kLineNumbers, kViewBits } from './contract.js';
import { arrayOf } from './link.js';

let compiled = null;

function compiledModule() {
  if (compiled === null) {
    compiled = WebAssembly.compileStreaming(fetch(new URL('veltor.wasm', import.meta.url)));
    compiled.catch(() => { compiled = null; });
  }
  return compiled;
}

// Starts the program with the command line's `args` and the key script `script` (bytes in a
// string), on the object of a file where `object` holds its numbers (a Float64Array from the
// movie recorder). Resolves to the run once it has started (it then waits for a key or a refresh).
export async function startProgram({ args, script, object, page, canvasWidth, canvasHeight }) {
  const module = await createVeltor({
    veltorPage: page,
    noInitialRun: true,
    print() {},
    printErr() {},
    onAbort: (what) => page.fail(kFaultIn.run, 'the program stopped: ' + what),
    instantiateWasm(imports, done) {
      compiledModule()
        .then((wasm) => WebAssembly.instantiate(wasm, imports).then((instance) => done(instance, wasm)))
        .catch((error) => page.fail(kFaultIn.run, 'VELTOR could not be loaded: ' + error.message));
      return {};
    },
  });
  const bytes = arrayOf(script);
  module.HEAPU8.set(bytes, module._veltor_script_buffer(bytes.length));
  if (object) {
    new Float64Array(module.HEAPU8.buffer, module._veltor_object_buffer(object.length), object.length)
      .set(object);
  }
  const run = programOf(module);
  if (canvasWidth) run.render(canvasWidth, canvasHeight);
  module.callMain(args);
  return run;
}

function programOf(module) {
  return {
    key(code, scan) { module._veltor_key(code, scan); },
    replaying() { return module._veltor_replaying() !== 0; },
    stopReplay() { module._veltor_stop_replay(); },
    pointerPress(x, y, fourth, width, height) {
      module._veltor_pointer_press(x, y, fourth ? 1 : 0, width, height);
    },
    pointerMove(x, y) { module._veltor_pointer_move(x, y); },
    pointerRelease() { module._veltor_pointer_release(); },
    wheel(notches) { module._veltor_wheel(notches); },
    // The screen for a canvas of this many device pixels: { pixels (RGBA), width, height } or null.
    render(width, height) {
      const at = module._veltor_render(width, height);
      if (!at) return null;
      const [w, h] = [module._veltor_rendered_width(), module._veltor_rendered_height()];
      return { pixels: module.HEAPU8.subarray(at, at + w * h * 4), width: w, height: h };
    },
    // The binocular pair's layout, by its name on the command line ('cross-eyed').
    setBinocular(name) {
      const bytes = new TextEncoder().encode(name);
      module.HEAPU8.set(bytes, module._veltor_name_buffer(bytes.length));
      module._veltor_binocular();
    },
    // The picture's shape, width to height: the monitor's, or two of its screens side by side.
    aspect() { return [module._veltor_aspect_width(), module._veltor_aspect_height()]; },
    // How many pictures the run has shown.
    pagesShown() { return module._veltor_pages_shown(); },
    // The view as the key loop left it.
    view() {
      const bits = module._veltor_view();
      return { flat: (bits & kViewBits.flat) !== 0, binocular: (bits & kViewBits.binocular) !== 0,
        axes: (bits & kViewBits.axes) !== 0,
        slice: (bits & kViewBits.slice) !== 0 ? module._veltor_slice_w() : null,
        depth: (bits & kViewBits.depth) !== 0,
        zoom: module._veltor_zoom_steps() };
    },
    // The lines of the page on view for the smooth look: { numbers (kLineNumbers a line: the ends
    // before rounding, the colours of the two ends as 0xRRGGBB), width, height, background } or
    // null where the screen shows none.
    shownLines() {
      const at = module._veltor_shown_lines();
      const count = module._veltor_shown_line_count();
      if (count < 0) return null;
      return { numbers: new Float64Array(module.HEAPU8.buffer, at, count * kLineNumbers),
        width: module._veltor_shown_page_width(), height: module._veltor_shown_page_height(),
        background: module._veltor_shown_background() };
    },
    // The picture a file keeps, copied: { pixels, width, height, palette } or null.
    savedPicture() {
      if (!module._veltor_take_saved_picture()) return null;
      const [width, height] = [module._veltor_saved_width(), module._veltor_saved_height()];
      const pixels = module._veltor_saved_pixels();
      const palette = module._veltor_saved_palette();
      return { width, height, pixels: module.HEAPU8.slice(pixels, pixels + width * height),
        palette: module.HEAPU8.slice(palette, palette + 3 * module._veltor_saved_colours()) };
    },
  };
}
