// The binocular pair side by side on the page: ?binocular= and the Binocular menu show the pair
// the program's --png writes for the same keys, on a canvas of the pair's 8:3 shape, in both
// looks; the link keeps the layout, and "Save as SVG" writes what --svg writes.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, test } from 'node:test';

import {
  chooseSaveItem, firstDifference, kHangTimeout, linkFor, nativeBinary, nativePicture, openMenuOf,
  openPage, savedPicture, startSite, waitForState,
} from './support/harness.mjs';

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

const kKeys = '{Enter}12PB';

async function canvasShape(page) {
  const box = await page.locator('#screen').boundingBox();
  return box.width / box.height;
}

async function waitForShape(page, shape) {
  await page.waitForFunction((wanted) => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return Math.abs(box.width / box.height - wanted) < 0.02;
  }, shape, { timeout: kHangTimeout });
}

async function savedSvg(page) {
  const [download] = await Promise.all([
    page.waitForEvent('download', { timeout: kHangTimeout }),
    chooseSaveItem(page, 'save-svg'),
  ]);
  return readFile(await download.path(), 'utf8');
}

async function nativeSvg(script, options) {
  const folder = await mkdtemp(join(tmpdir(), 'veltor-web-'));
  try {
    const svg = join(folder, 'veltor.svg');
    await promisify(execFile)(nativeBinary, [...options, '--keys=' + script, '--svg=' + svg]);
    return await readFile(svg, 'utf8');
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

// Whether anything but the background is lit in the left and the right half of the canvas.
function halvesInked(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const inked = [false, false];
    for (let p = 0; p < canvas.width * canvas.height; ++p) {
      if (data[4 * p] + data[4 * p + 1] + data[4 * p + 2] > 72) {
        inked[(p % canvas.width) < canvas.width / 2 ? 0 : 1] = true;
      }
    }
    return inked;
  });
}

test('the pair side by side from the link and from the menu, kept in the link', async () => {
  const { page, context, problems } = await openPage(site, '?binocular=cross-eyed' + linkFor(kKeys));
  assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
  await page.waitForFunction((wanted) => location.hash === wanted, linkFor(kKeys), { timeout: kHangTimeout });
  assert.equal(await page.$eval('#binocular', (select) => select.value), 'cross-eyed');
  const crossed = await nativePicture(kKeys, ['--binocular=cross-eyed']);
  assert.equal(crossed.width, 1280);
  assert.equal(firstDifference(await savedPicture(page), crossed), null);
  await waitForShape(page, 8 / 3);
  assert.equal(await savedSvg(page), await nativeSvg(kKeys, ['--binocular=cross-eyed']));

  await openMenuOf(page, 'binocular');

  await page.selectOption('#binocular', 'parallel');
  assert.equal(await page.evaluate(() => location.search), '?binocular=parallel');
  assert.equal(await page.evaluate(() => location.hash), linkFor(kKeys));
  assert.equal(firstDifference(await savedPicture(page),
    await nativePicture(kKeys, ['--binocular=parallel'])), null);
  assert.equal(await savedSvg(page), await nativeSvg(kKeys, ['--binocular=parallel']));

  // The smooth look strokes both halves.
  await openMenuOf(page, 'look');
  await page.click('#look');
  assert.equal(await page.getAttribute('#look', 'aria-pressed'), 'true');
  assert.deepEqual(await halvesInked(page), [true, true]);
  assert.ok(Math.abs(await canvasShape(page) - 8 / 3) < 0.02);
  await openMenuOf(page, 'look');
  await page.click('#look');

  await openMenuOf(page, 'binocular');

  await page.selectOption('#binocular', 'colours');
  assert.equal(await page.evaluate(() => location.search), '');
  assert.equal(firstDifference(await savedPicture(page), await nativePicture(kKeys)), null);
  await waitForShape(page, 4 / 3);

  // Without the pair, a side-by-side layout shows the picture as it is, 4:3.
  await openMenuOf(page, 'binocular');
  await page.selectOption('#binocular', 'cross-eyed');
  await waitForShape(page, 8 / 3);
  await page.focus('#screen');
  await page.keyboard.press('b');
  await page.waitForFunction((wanted) => location.hash === wanted, linkFor(kKeys + 'b'));
  await waitForState(page, 'waiting');
  assert.equal(firstDifference(await savedPicture(page), await nativePicture(kKeys + 'b')), null);
  await waitForShape(page, 4 / 3);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a layout the program does not know is one line, with a way back without it', async () => {
  const { page, context } = await openPage(site, '?binocular=crossed' + linkFor(kKeys));
  assert.equal(await waitForState(page, 'waiting', 'error'), 'error');
  assert.match(await page.textContent('#message-line'), /unknown binocular layout 'crossed'/);
  assert.equal(await page.getAttribute('#start-afresh', 'href'), '/' + linkFor(kKeys));
  await context.close();
});
