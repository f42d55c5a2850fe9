// What the browser tests share: the site served on 127.0.0.1, Debian's Chromium driven headless,
// a page that fails the test on any console error or page error, the saved picture, and the
// native program's picture of the same keys.
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { promisify } from 'node:util';

import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
export const siteFolder = process.env.VELTOR_SITE || join(here, '..', '..', 'build-web', 'site');
export const nativeBinary = process.env.VELTOR_BINARY || join(here, '..', '..', 'build', 'veltor');
const chromiumPath = process.env.VELTOR_CHROMIUM || '/usr/bin/chromium';

// Waits are bounded only against a hang.
export const kHangTimeout = 120000;

export async function startSite() {
  const server = await serve(siteFolder);
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true });
  const origin = `http://127.0.0.1:${server.address().port}/`;
  return {
    origin,
    browser,
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    },
  };
}

// A new page in a context of its own; `problems` collects console errors and page errors. The
// help panel that a first visit shows is taken as seen, unless `firstVisit` is set.
export async function openPage(site, url, { firstVisit = false, ...contextOptions } = {}) {
  const context = await site.browser.newContext({
    viewport: { width: 800, height: 700 },
    acceptDownloads: true,
    ...contextOptions,
  });
  if (!firstVisit) {
    await context.addInitScript(() => {
      try { localStorage.setItem('veltor-help-seen', '1'); } catch { /* a file: page */ }
    });
  }
  const page = await context.newPage();
  const problems = [];
  page.on('console', (entry) => {
    if (entry.type() === 'error') problems.push('console: ' + entry.text());
  });
  page.on('pageerror', (error) => problems.push('page error: ' + error.message));
  if (url !== undefined) await page.goto(url.startsWith('file:') ? url : site.origin + url);
  return { page, context, problems };
}

export function state(page) {
  return page.evaluate(() => document.documentElement.dataset.veltorState);
}

export async function waitForState(page, ...states) {
  await page.waitForFunction(
    (wanted) => wanted.includes(document.documentElement.dataset.veltorState), states,
    { timeout: kHangTimeout, polling: 20 });
  return state(page);
}

export function fragment(page) {
  return page.evaluate(() => location.hash);
}

// The key script a link holds, as bytes in a string.
export function linkScript(hash) {
  if (!hash.startsWith('#keys=')) return '';
  return Buffer.from(hash.slice(6).replace(/%([0-9A-F]{2})/gi, (_, hex) =>
    String.fromCharCode(parseInt(hex, 16))), 'latin1').toString('latin1');
}

// The key script as the page's link would hold it.
export function linkFor(script) {
  return '#keys=' + [...Buffer.from(script, 'latin1')].map((b) => {
    const c = String.fromCharCode(b);
    return /[A-Za-z0-9\-._~{}+]/.test(c) ? c : '%' + b.toString(16).toUpperCase().padStart(2, '0');
  }).join('');
}

// The picture "Save picture" downloads, decoded.
// Opens the controls bar's menu that holds the control `id`, where it is not open; by a tap with
// `tap`.
export async function openMenuOf(page, id, tap = false) {
  const button = await page.$eval('#' + id, (control) => {
    const menu = control.closest('.menu');
    return menu && menu.hidden ? menu.dataset.button : null;
  });
  if (button) await (tap ? page.tap('#' + button) : page.click('#' + button));
}

// Chooses an item of the Save menu, opening the menu first; by taps with `tap`.
export async function chooseSaveItem(page, id, tap = false) {
  await openMenuOf(page, id, tap);
  await (tap ? page.tap('#' + id) : page.click('#' + id));
}

export async function savedPicture(page) {
  const [download] = await Promise.all([
    page.waitForEvent('download', { timeout: kHangTimeout }),
    chooseSaveItem(page, 'save-picture'),
  ]);
  const name = download.suggestedFilename();
  const picture = decodePng(await readFile(await download.path()));
  picture.name = name;
  return picture;
}

// The native program's --png for the same keys, decoded, and its exit.
export async function nativePicture(script, options = []) {
  const folder = await mkdtemp(join(tmpdir(), 'veltor-web-'));
  try {
    const png = join(folder, 'veltor.png');
    await promisify(execFile)(nativeBinary, [...options, '--keys=' + script, '--png=' + png],
      { encoding: 'latin1', maxBuffer: 1 << 24 });
    return decodePng(await readFile(png));
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

// The native program's one line about a fault in its options.
export async function nativeError(options) {
  try {
    await promisify(execFile)(nativeBinary, options);
  } catch (failure) {
    return failure.stderr.trim().replace(/^veltor: /, '').replace(/ \(see veltor --help\)$/, '');
  }
  throw new Error('veltor accepted ' + options.join(' '));
}

// An 8-bit palette PNG (what both the page and the program write) as RGB pixels.
export function decodePng(bytes) {
  let at = 8;
  let width = 0;
  let height = 0;
  let palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3) throw new Error('not an 8-bit palette PNG');
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const indices = new Uint8Array(width * height);
  let previous = new Uint8Array(width);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    const row = raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    const out = new Uint8Array(width);
    for (let x = 0; x < width; ++x) {
      const a = x > 0 ? out[x - 1] : 0;
      const b = previous[x];
      const c = x > 0 ? previous[x - 1] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = (row[x] + predicted) & 0xFF;
    }
    indices.set(out, y * width);
    previous = out;
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < indices.length; ++i) palette.copy(rgb, 3 * i, 3 * indices[i], 3 * indices[i] + 3);
  return { width, height, rgb };
}

// Where two pictures differ first, or null when they are the same pixels.
// The canvas's own pixels, as the page drew them.
export async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let binary = '';
    for (let i = 0; i < image.data.length; i += 0x8000) {
      binary += String.fromCharCode(...image.data.subarray(i, i + 0x8000));
    }
    return { width: canvas.width, height: canvas.height, data: btoa(binary) };
  });
  return { width, height, rgba: Buffer.from(data, 'base64') };
}

// The picture scaled to width x height by each canvas pixel's share of the picture's pixels it
// covers, worked out in real numbers: 3 numbers a pixel.
function coveredShares(picture, width, height) {
  // Along a side of `from` pixels shown as `to`: each target pixel's [source, share] pairs.
  const shares = (from, to) => Array.from({ length: to }, (_, t) => {
    const [start, end] = [t * from / to, (t + 1) * from / to];
    const covered = [];
    for (let s = Math.floor(start); s < end; ++s) {
      covered.push([s, (Math.min(end, s + 1) - Math.max(start, s)) * to / from]);
    }
    return covered;
  });
  const [across, down] = [shares(picture.width, width), shares(picture.height, height)];
  const rgb = new Float64Array(3 * width * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      for (const [sy, wy] of down[y]) {
        for (const [sx, wx] of across[x]) {
          for (let c = 0; c < 3; ++c) {
            rgb[3 * (y * width + x) + c] += wx * wy * picture.rgb[3 * (sy * picture.width + sx) + c];
          }
        }
      }
    }
  }
  return rgb;
}

// The count of canvas pixels ({ width, height, rgba }) more than 2 off, in a channel, the share
// of the PC's pixels ({ width, height, rgb }) they cover: 0 where the canvas shows the PC's
// pixels scaled sharply.
export function sharpShareMisses(canvas, picture) {
  const expected = coveredShares(picture, canvas.width, canvas.height);
  let misses = 0;
  for (let p = 0; p < canvas.width * canvas.height; ++p) {
    for (let c = 0; c < 3; ++c) {
      if (Math.abs(canvas.rgba[4 * p + c] - expected[3 * p + c]) > 2) {
        ++misses;
        break;
      }
    }
  }
  return misses;
}

export function firstDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    return `sizes differ: ${a.width}x${a.height} against ${b.width}x${b.height}`;
  }
  const i = a.rgb.compare(b.rgb) === 0 ? -1 : a.rgb.findIndex((v, k) => v !== b.rgb[k]);
  if (i < 0) return null;
  const pixel = Math.floor(i / 3);
  return `pixel (${pixel % a.width}, ${Math.floor(pixel / a.width)}) differs`;
}

// The key script's keys typed on the page's keyboard: each character by what it types, {Name} as
// the named key.
export async function typeScript(page, script) {
  const names = { Enter: 'Enter', Esc: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft',
    Right: 'ArrowRight', PgUp: 'PageUp', PgDn: 'PageDown', Home: 'Home', End: 'End', '{': '{' };
  for (const [, name, character] of script.matchAll(/\{([^}]+)\}|(.)/gs)) {
    if (name !== undefined) await page.keyboard.press(names[name] || name);
    else await page.keyboard.press(character);
  }
}
