// The page's smooth look and its SVG: "Save as SVG" downloads the file the program's --svg writes
// for the same keys; ?look=smooth, and the Smooth button that sets it and keeps it in the link, strokes
// the page's lines at 3 device pixels per CSS pixel: every line there, anti-aliased, no ink off
// the lines; the PC's look stays the program's pixels.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, test } from 'node:test';

import {
  canvasPixels, chooseSaveItem, kHangTimeout, linkFor, nativeBinary, openMenuOf, openPage,
  savedPicture, sharpShareMisses, startSite, waitForState,
} from './support/harness.mjs';

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

async function savedSvg(page) {
  const [download] = await Promise.all([
    page.waitForEvent('download', { timeout: kHangTimeout }),
    chooseSaveItem(page, 'save-svg'),
  ]);
  return { name: download.suggestedFilename(), text: await readFile(await download.path(), 'utf8') };
}

async function nativeSvg(script, options = []) {
  const folder = await mkdtemp(join(tmpdir(), 'veltor-web-'));
  try {
    const svg = join(folder, 'veltor.svg');
    await promisify(execFile)(nativeBinary, [...options, '--keys=' + script, '--svg=' + svg],
      { encoding: 'latin1', maxBuffer: 1 << 24 });
    return await readFile(svg, 'utf8');
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

// The lines of an SVG the program wrote, in the page's pixels, with their colours; and the page's
// size from the viewBox.
function linesOf(svg) {
  const [, width, height] = svg.match(/viewBox="-0\.5 -0\.5 (\d+) (\d+)"/).map(Number);
  const lines = [];
  let colour = null;
  for (const [, stroke, coordinates] of svg.matchAll(/<g stroke="#([0-9a-f]{6})">|<line ([^/]*)\/>/g)) {
    if (stroke !== undefined) {
      colour = [0, 2, 4].map((i) => parseInt(stroke.substr(i, 2), 16));
      continue;
    }
    const [x1, y1, x2, y2] = ['x1', 'y1', 'x2', 'y2'].map((name) =>
      Number(coordinates.match(new RegExp(`${name}="([-0-9.]+)"`))[1]));
    lines.push({ x1, y1, x2, y2, colour });
  }
  return { width, height, lines };
}

function distance(s, x, y) {
  const dx = s.bx - s.ax;
  const dy = s.by - s.ay;
  const length2 = dx * dx + dy * dy;
  const t = length2 > 0 ? Math.min(1, Math.max(0, ((x - s.ax) * dx + (y - s.ay) * dy) / length2)) : 0;
  return Math.hypot(x - s.ax - t * dx, y - s.ay - t * dy);
}

// How the canvas shows the lines: lines with a point along them not inked, inked pixels in a
// colour of no line, inked pixels farther from every line than its width reaches.
function check(canvas, page) {
  const sx = canvas.width / page.width;
  const sy = canvas.height / page.height;
  const reach = Math.max(1, (sx + sy) / 2) / 2 + 1.5;
  const segments = page.lines.map((l) => ({
    ax: (l.x1 + 0.5) * sx, ay: (l.y1 + 0.5) * sy, bx: (l.x2 + 0.5) * sx, by: (l.y2 + 0.5) * sy,
    colour: l.colour,
  }));
  const at = (x, y) => [...canvas.rgba.subarray(4 * (y * canvas.width + x), 4 * (y * canvas.width + x) + 3)];
  const inked = ([r, g, b]) => r > 24 || g > 24 || b > 24;
  let missing = 0;
  for (const s of segments) {
    const samples = Math.floor(Math.hypot(s.bx - s.ax, s.by - s.ay) / 4);
    for (let i = 1; i < samples; ++i) {
      const x = Math.floor(s.ax + (s.bx - s.ax) * i / samples);
      const y = Math.floor(s.ay + (s.by - s.ay) * i / samples);
      if (x >= 0 && y >= 0 && x < canvas.width && y < canvas.height && !inked(at(x, y))) {
        ++missing;
        break;
      }
    }
  }
  let ink = 0;
  let blended = 0;
  let stray = 0;
  for (let y = 0; y < canvas.height; ++y) {
    for (let x = 0; x < canvas.width; ++x) {
      const c = at(x, y);
      if (!inked(c)) continue;
      ++ink;
      if (!segments.some((s) => s.colour.every((v, i) => v === c[i]))) ++blended;
      if (!segments.some((s) => distance(s, x + 0.5, y + 0.5) <= reach)) ++stray;
    }
  }
  return { missing, ink, blended, stray };
}

describe('Save as SVG writes what --svg writes for the same keys', () => {
  const cases = [
    ['vga', '', '{Enter}P12B'],
    ['hercules', '?adapter=hercules', '{Enter}B5O'],
    ['cga', '?adapter=cga', '{Enter}P3'],
    ['the intro', '', ''],
  ];
  for (const [name, query, script] of cases) {
    test(name, async () => {
      const { page, context, problems } = await openPage(site, query + linkFor(script));
      assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
      const saved = await savedSvg(page);
      assert.equal(saved.name, 'veltor.svg');
      const options = [...new URLSearchParams(query)].map(([k, v]) => `--${k}=${v}`);
      assert.equal(saved.text, await nativeSvg(script, options));
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});

describe('the smooth look at 3 device pixels per CSS pixel', () => {
  const phone = { viewport: { width: 390, height: 700 }, deviceScaleFactor: 3 };
  const script = '{Enter}P7B';

  test('?look=smooth strokes every line anti-aliased and nothing off the lines', async () => {
    const { page, context, problems } = await openPage(site, '?look=smooth' + linkFor(script), phone);
    assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
    const lines = linesOf(await nativeSvg(script));
    const canvas = await canvasPixels(page);
    assert.ok(canvas.width >= 1000, `a canvas of ${canvas.width} device pixels`);
    const shown = check(canvas, lines);
    assert.equal(shown.missing, 0, 'lines of the page not drawn');
    assert.equal(shown.stray, 0, `of ${shown.ink} inked pixels, off the lines`);
    assert.ok(shown.blended * 5 > shown.ink, `${shown.blended} of ${shown.ink} pixels blended`);
    assert.equal(await page.getAttribute('#look', 'aria-pressed'), 'true');
    assert.deepEqual(problems, []);
    await context.close();
  });

  // Depth by w: each line that runs across w blends from one end's colour to the other's, as the
  // SVG's gradient along it does; sampled a fifth of the way from each end, away from every other
  // line.
  test('with depth, a line across w takes its two ends\' colours', async () => {
    const query = '?object=tesseract&depth&look=smooth';
    const keys = '{Enter}P12';
    const { page, context, problems } = await openPage(site, query + linkFor(keys), phone);
    assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
    const svg = await nativeSvg(keys, ['--object=tesseract', '--depth']);
    const { width, height, lines } = linesOf(svg);
    const shaded = [...svg.matchAll(/<linearGradient [^>]*x1="([-0-9.]+)" y1="([-0-9.]+)" x2="([-0-9.]+)" y2="([-0-9.]+)"><stop stop-color="#([0-9a-f]{6})"\/><stop offset="1" stop-color="#([0-9a-f]{6})"\/>/g)]
      .map(([, x1, y1, x2, y2, from, to]) => ({ x1: +x1, y1: +y1, x2: +x2, y2: +y2,
        from: [0, 2, 4].map((i) => parseInt(from.substr(i, 2), 16)),
        to: [0, 2, 4].map((i) => parseInt(to.substr(i, 2), 16)) }));
    assert.ok(shaded.length >= 8, `${shaded.length} lines across w`);
    const canvas = await canvasPixels(page);
    const sx = canvas.width / width;
    const sy = canvas.height / height;
    const inCanvas = (l) => ({ ax: (l.x1 + 0.5) * sx, ay: (l.y1 + 0.5) * sy, bx: (l.x2 + 0.5) * sx,
      by: (l.y2 + 0.5) * sy });
    const clear = Math.max(1, (sx + sy) / 2) + 2;
    const at = (x, y) => [...canvas.rgba.subarray(4 * (y * canvas.width + x), 4 * (y * canvas.width + x) + 3)];
    let sampled = 0;
    let worst = 0;
    for (const line of shaded) {
      const s = inCanvas(line);
      if (Math.hypot(s.bx - s.ax, s.by - s.ay) < 40) continue;
      for (const t of [0.2, 0.8]) {
        const [x, y] = [s.ax + (s.bx - s.ax) * t, s.ay + (s.by - s.ay) * t];
        const others = lines.map(inCanvas).filter((o) =>
          !(Math.abs(o.ax - s.ax) < 0.1 && Math.abs(o.ay - s.ay) < 0.1 && Math.abs(o.bx - s.bx) < 0.1 &&
            Math.abs(o.by - s.by) < 0.1));
        if (others.some((o) => distance(o, x, y) < clear)) continue;
        const wanted = line.from.map((v, i) => v + (line.to[i] - v) * t);
        // The best of the pixels around the point: the stroke covers its middle one only partly.
        let best = Infinity;
        for (let dy = -1; dy <= 1; ++dy) {
          for (let dx = -1; dx <= 1; ++dx) {
            const c = at(Math.floor(x) + dx, Math.floor(y) + dy);
            best = Math.min(best, Math.max(...c.map((v, i) => Math.abs(v - wanted[i]))));
          }
        }
        worst = Math.max(worst, best);
        ++sampled;
      }
    }
    assert.ok(sampled >= 6, `${sampled} points sampled`);
    assert.ok(worst <= 12, `a point ${worst} off its blend`);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('the Smooth button switches the look and keeps it in the link', async () => {
    const { page, context, problems } = await openPage(site, linkFor(script), phone);
    assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
    // The PC's look: the PC's pixels scaled sharply, each canvas pixel the share of those it covers.
    const picture = await savedPicture(page);
    assert.equal(sharpShareMisses(await canvasPixels(page), picture), 0);
    await openMenuOf(page, 'look');
    await page.click('#look');
    assert.equal(await page.getAttribute('#look', 'aria-pressed'), 'true');
    await page.waitForFunction(() => new URLSearchParams(location.search).get('look') === 'smooth');
    assert.ok(sharpShareMisses(await canvasPixels(page), picture) > 0);
    assert.equal(await page.evaluate(() => location.hash), linkFor(script));
    await openMenuOf(page, 'look');
    await page.click('#look');
    assert.equal(await page.getAttribute('#look', 'aria-pressed'), 'false');
    await page.waitForFunction(() => !new URLSearchParams(location.search).has('look'));
    assert.equal(sharpShareMisses(await canvasPixels(page), picture), 0);
    assert.deepEqual(problems, []);
    await context.close();
  });
});
