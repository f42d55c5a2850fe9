// "Save movie as GIF": the session's keys run again in a worker, recorded by the program's own
// GIF recorder (what `veltor --keys=LINK --gif=FILE` writes), while the page shows the progress;
// "Save as SVG" the same way, into the program's own SVG writer.

// Resolves to the GIF's bytes; `progress` is told the share done, 0 to 1.
export function recordMovie(args, script, progress) {
  return runRecorder({ args, script }, progress).then((data) => data.gif);
}

// "Save as SVG": resolves to the SVG's bytes, what `veltor --keys=LINK --svg=FILE` writes; of the
// picture after `pages` pictures where it is given (the moment of the movie on the page).
export function recordSvg(args, script, pages = 0) {
  return runRecorder({ args, script, svg: true, pages }, () => {}).then((data) => data.svg);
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
      if (data.gif || data.svg) resolve(data);
      else reject(new Error(data.error));
    };
    worker.onerror = (event) => {
      worker.terminate();
      reject(new Error(event.message || 'the recording failed'));
    };
    worker.postMessage(message);
  });
}
