// The slice and the depth on the page: the slice's keys, ?slice=, ?depth and the View menu's Depth
// (the key W) give the pictures the program's --png gives for the same keys and options, and the
// link keeps them.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  firstDifference, kHangTimeout, linkFor, nativePicture, openMenuOf, openPage, savedPicture,
  startSite, waitForState,
} from './support/harness.mjs';

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

test('the slice from its keys and from ?slice= is the program\'s, kept in the link', async () => {
  for (const [query, keys, options] of [
    ['', '{Enter}C112.PB', []],
    ['?slice=0.5', '{Enter}1122V', ['--slice=0.5']],
    ['?slice', '{Enter}12,,', ['--slice']],
  ]) {
    const { page, context, problems } = await openPage(site, query + linkFor(keys));
    assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting', query + keys);
    await page.waitForFunction((wanted) => location.hash === wanted, linkFor(keys), { timeout: kHangTimeout });
    assert.equal(await page.evaluate(() => location.search), query);
    assert.match(await page.textContent('#view-line'), /slice at w = /);
    assert.equal(firstDifference(await savedPicture(page), await nativePicture(keys, options)), null,
      query + keys);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('Depth in the View menu is the key W, pressed while the program shades; ?depth starts so', async () => {
  const keys = '{Enter}111222B';
  const { page, context, problems } = await openPage(site, '?depth' + linkFor(keys));
  assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
  await page.waitForFunction((wanted) => location.hash === wanted, linkFor(keys), { timeout: kHangTimeout });
  const plain = await nativePicture(keys);
  const shaded = await nativePicture(keys, ['--depth']);
  assert.notEqual(firstDifference(shaded, plain), null);
  const shows = async (picture, pressed) => {
    assert.equal(firstDifference(await savedPicture(page), picture), null);
    assert.equal(await page.getAttribute('#depth', 'aria-pressed'), String(pressed));
    assert.equal((await page.textContent('#view-line')).includes('depth by w'), pressed);
  };
  await shows(shaded, true);
  // Depth: W typed, kept in the link's keys; the menu closes and the keys go to the picture.
  await openMenuOf(page, 'depth');
  await page.click('#depth');
  await page.waitForFunction((wanted) => location.hash === wanted, linkFor(keys + 'W'), { timeout: kHangTimeout });
  assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
  assert.equal(await page.isHidden('#view-items'), true);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  assert.equal(await page.evaluate(() => location.search), '?depth');
  await shows(plain, false);
  // W typed on the keyboard: the button follows.
  await page.keyboard.press('w');
  await page.waitForFunction((wanted) => location.hash === wanted, linkFor(keys + 'Ww'), { timeout: kHangTimeout });
  assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
  await shows(shaded, true);
  assert.deepEqual(problems, []);
  await context.close();
});
