// "Save movie as GIF": the session's keys run again in a worker, recorded by the program's own
// GIF recorder (what `veltor --keys=LINK --gif=FILE` writes), while the page shows the progress.

// Resolves to the GIF's bytes; `progress` is told the share done, 0 to 1.
export function recordMovie(args, script, progress) {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('movie_worker.js', import.meta.url), { type: 'module' });
    worker.onmessage = ({ data }) => {
      if (data.progress !== undefined) {
        progress(data.progress);
        return;
      }
      worker.terminate();
      if (data.gif) resolve(data.gif);
      else reject(new Error(data.error));
    };
    worker.onerror = (event) => {
      worker.terminate();
      reject(new Error(event.message || 'the recording failed'));
    };
    worker.postMessage({ args, script });
  });
}
