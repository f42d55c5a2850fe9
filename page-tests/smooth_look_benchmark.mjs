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

const kRuns = {
  flat: ['{Enter}12', []],
  perspective: ['{Enter}P7', []],
  binocular: ['{Enter}P7B', []],
  '120-cell': ['{Enter}P7', ['--object=120-cell']],
  '120-cell with depth': ['{Enter}P7', ['--object=120-cell', '--depth']],
};

// The lines as the page takes them: six numbers a line (the ends, then each end's colour), from
// the native SVG of the keys.
async function linesOf(script, options) {
  const folder = await mkdtemp(join(tmpdir(), 'veltor-bench-'));
  try {
    const file = join(folder, 'veltor.svg');
    await promisify(execFile)(nativeBinary, [...options, '--keys=' + script, '--svg=' + file]);
    const svg = await readFile(file, 'utf8');
    const [, width, height] = svg.match(/viewBox="-0\.5 -0\.5 (\d+) (\d+)"/).map(Number);
    const gradients = new Map();
    for (const [, id, from, to] of svg.matchAll(
      /<linearGradient id="([^"]+)"[^>]*><stop stop-color="#([0-9a-f]{6})"\/><stop offset="1" stop-color="#([0-9a-f]{6})"\/>/g)) {
      gradients.set(id, [parseInt(from, 16), parseInt(to, 16)]);
    }
    const numbers = [];
    let colour = 0;
    for (const [, stroke, line] of svg.matchAll(/<g stroke="#([0-9a-f]{6})">|<line ([^/]*)\/>/g)) {
      if (stroke !== undefined) {
        colour = parseInt(stroke, 16);
        continue;
      }
      const ends = ['x1', 'y1', 'x2', 'y2'].map((name) => Number(line.match(new RegExp(`${name}="([-0-9.]+)"`))[1]));
      const own = line.match(/stroke="(?:#([0-9a-f]{6})|url\(#([^)]+)\))"/);
      const colours = !own ? [colour, colour]
        : own[1] !== undefined ? [parseInt(own[1], 16), parseInt(own[1], 16)] : gradients.get(own[2]);
      numbers.push(...ends, ...colours);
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
  for (const [name, [script, options]] of Object.entries(kRuns)) {
    const lines = await linesOf(script, options);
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
