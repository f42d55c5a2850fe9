// The worker that records the movie of a session's keys as a GIF, away from the page's thread:
// it is sent { args, script } and answers { progress } as it goes, then { gif } or { error }; sent
// { args, script, svg: true } it answers { svg }, the SVG of the last picture (or of the picture
// after `pages` pictures, where it is given), or { error }. With `file` ({ name, text }) the
// object is that file's; sent { args: [], file, read: true } it answers { object }, the object's
// numbers for the page's program, or { error }, the file's fault.
import createMovieRecorder from './movie_recorder.js';

import { kFaultIn } from './contract.js';
import { arrayOf } from './link.js';

self.onmessage = async ({ data }) => {
  const page = {
    recordingProgress(done, total) { self.postMessage({ progress: total > 0 ? done / total : 1 }); },
    recorded(gif) { self.postMessage({ gif }, [gif.buffer]); },
    wroteSvg(svg) { self.postMessage({ svg }, [svg.buffer]); },
    readObject(object) { self.postMessage({ object }, [object.buffer]); },
    fail(faultIn, line) { self.postMessage({ error: line }); },
  };
  try {
    const module = await createMovieRecorder({ veltorPage: page, noInitialRun: true,
      print() {}, printErr() {},
      onAbort: (what) => page.fail(kFaultIn.run, 'the recording stopped: ' + what) });
    const bytes = arrayOf(data.script || '');
    module.HEAPU8.set(bytes, module._veltor_script_buffer(bytes.length));
    if (data.file) {
      const name = new TextEncoder().encode(data.file.name);
      module.HEAPU8.set(name, module._veltor_object_file_name(name.length));
      module.HEAPU8.set(data.file.text, module._veltor_object_file_text(data.file.text.length));
    }
    if (data.read) module._veltor_want_object();
    if (data.svg) module._veltor_want_svg();
    if (data.svg && data.pages) module._veltor_svg_after_pages(data.pages);
    module.callMain(data.args);
  } catch (error) {
    page.fail(kFaultIn.run, String(error && error.message || error));
  }
};
