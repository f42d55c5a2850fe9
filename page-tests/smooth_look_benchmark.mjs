// The smooth look's cost on the page (a benchmark, not a test): node smooth_look_benchmark.mjs,
// after ./build.sh web --build-only and a native build. In headless Chromium on a phone-sized
// canvas at 3 device pixels per CSS pixel: the page's stroking of a frame's lines (those the
// native --svg writes for the same keys), each time until the canvas's pixels can be read back.
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

import { linkFor, nativeBinary, openPage, startSite, waitForState } from './support/harness.mjs';

const kScripts = { flat: '{Enter}12', perspective: '{Enter}P7', binocular: '{Enter}P7B' };

// The lines as the page takes them: five numbers a line, from the native SVG of the keys.
async function linesOf(script) {
  const folder = await mkdtemp(join(tmpdir(), 'veltor-bench-'));
  try {
    const file = join(folder, 'veltor.svg');
    await promisify(execFile)(nativeBinary, ['--keys=' + script, '--svg=' + file]);
    const svg = await readFile(file, 'utf8');
    const [, width, height] = svg.match(/viewBox="-0\.5 -0\.5 (\d+) (\d+)"/).map(Number);
    const numbers = [];
    let colour = 0;
    for (const [, stroke, line] of svg.matchAll(/<g stroke="#([0-9a-f]{6})">|<line ([^/]*)\/>/g)) {
      if (stroke !== undefined) colour = parseInt(stroke, 16);
      else numbers.push(...[...line.matchAll(/"([-0-9.]+)"/g)].map((m) => Number(m[1])), colour);
    }
    return { numbers, width, height, background: 0 };
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

const site = await startSite();
try {
  const { page, context } = await openPage(site, '?look=smooth' + linkFor('{Enter}'),
    { viewport: { width: 390, height: 700 }, deviceScaleFactor: 3 });
  await waitForState(page, 'waiting');
  for (const [name, script] of Object.entries(kScripts)) {
    const lines = await linesOf(script);
    const times = await page.evaluate(async (given) => {
      const { strokeLines } = await import('./smooth_look.js');
      const canvas = document.getElementById('screen');
      const context = canvas.getContext('2d');
      const lines = { ...given, numbers: new Float64Array(given.numbers) };
      const out = [];
      for (let i = 0; i < 200; ++i) {
        const start = performance.now();
        strokeLines(context, canvas.width, canvas.height, lines);
        context.getImageData(0, 0, 1, 1);
        out.push(performance.now() - start);
      }
      return { out, width: canvas.width, height: canvas.height };
    }, lines);
    const sorted = times.out.slice(20).sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))].toFixed(3);
    console.log(`smooth look, ${name} (${lines.numbers.length / 6} lines) on ${times.width}x` +
      `${times.height}: median ${at(0.5)} ms, 95th percentile ${at(0.95)} ms`);
  }
  await context.close();
} finally {
  await site.close();
}
