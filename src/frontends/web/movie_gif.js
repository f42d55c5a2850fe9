// "Save movie as GIF": the session's keys run again in a worker, recorded by the program's own
// GIF recorder (what `veltor --keys=LINK --gif=FILE` writes), while the page shows the progress;
// "Save as SVG" the same way, into the program's own SVG writer; and an object file opened on
// the page read there by the program's own reader.

// An object file opened on the page is `file`, { name, text } (the text as bytes), or null.

// Resolves to the GIF's bytes; `progress` is told the share done, 0 to 1.
export function recordMovie(args, script, file, progress) {
  return runRecorder({ args, script, file }, progress).then((data) => data.gif);
}

// "Save as SVG": resolves to the SVG's bytes, what `veltor --keys=LINK --svg=FILE` writes; of the
// picture after `pages` pictures where it is given (the moment of the movie on the page).
export function recordSvg(args, script, file, pages = 0) {
  return runRecorder({ args, script, file, svg: true, pages }, () => {}).then((data) => data.svg);
}

// An object file read by the program's own reader, as --object=FILE reads it: resolves to the
// object's numbers for the page's program, or rejects with the file's fault in one line.
export function readObject(file) {
  return runRecorder({ args: [], file, read: true }, () => {}).then((data) => data.object);
}

function runRecorder(message, progress) {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('movie_worker.js', import.meta.url), { type: 'module' });
    worker.onmessage = ({ data }) => {
      if (data.progress !== undefined) {
        progress(data.progress);
        return;
      }
      worker.terminate();
      if (data.gif || data.svg || data.object) resolve(data);
      else reject(new Error(data.error));
    };
    worker.onerror = (event) => {
      worker.terminate();
      reject(new Error(event.message || 'the recording failed'));
    };
    worker.postMessage(message);
  });
}
