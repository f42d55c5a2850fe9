// The binocular pair side by side on the page: ?binocular= and the page's control show the pair
// the native program writes for the same keys, on an 8:3 canvas, and the link keeps the layout.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  firstDifference, linkFor, nativePicture, openPage, savedPicture, startSite, waitForState,
} from './support/harness.mjs';

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

const kKeys = '{Enter}12PB';

async function canvasShape(page) {
  const box = await page.locator('#screen').boundingBox();
  return box.width / box.height;
}

test('the pair side by side from the link and from the control, kept in the link', async () => {
  const { page, context, problems } = await openPage(site, '?binocular=cross-eyed' + linkFor(kKeys));
  await page.waitForFunction((wanted) => location.hash === wanted, linkFor(kKeys), { timeout: 120000 });
  assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
  assert.equal(await page.$eval('#binocular', (select) => select.value), 'cross-eyed');
  const crossed = await nativePicture(kKeys, ['--binocular=cross-eyed']);
  assert.equal(crossed.width, 1280);
  assert.equal(firstDifference(await savedPicture(page), crossed), null);
  assert.ok(Math.abs(await canvasShape(page) - 8 / 3) < 0.02, String(await canvasShape(page)));

  await page.selectOption('#binocular', 'parallel');
  assert.equal(await page.evaluate(() => location.search), '?binocular=parallel');
  assert.equal(await page.evaluate(() => location.hash), linkFor(kKeys));
  assert.equal(firstDifference(await savedPicture(page),
    await nativePicture(kKeys, ['--binocular=parallel'])), null);

  await page.selectOption('#binocular', 'colours');
  assert.equal(await page.evaluate(() => location.search), '');
  assert.equal(firstDifference(await savedPicture(page), await nativePicture(kKeys)), null);
  await page.waitForFunction(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return Math.abs(box.width / box.height - 4 / 3) < 0.02;
  });

  // Without the pair, a side-by-side layout shows the picture as it is.
  await page.selectOption('#binocular', 'cross-eyed');
  await page.focus('#screen');
  await page.keyboard.press('b');
  await page.waitForFunction((wanted) => location.hash === wanted, linkFor(kKeys + 'b'));
  await waitForState(page, 'waiting');
  assert.equal(firstDifference(await savedPicture(page), await nativePicture(kKeys + 'b')), null);
  assert.ok(Math.abs(await canvasShape(page) - 4 / 3) < 0.02);
  assert.deepEqual(problems, []);
  await context.close();
});
