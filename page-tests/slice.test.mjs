// The slice and the depth on the page: the slice's keys, ?slice= and ?depth (the View menu's
// Depth) give the pictures the program's --png gives for the same keys and options, and the link
// keeps them.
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

test('Depth in the View menu shades the lines as --depth does, kept in the link', async () => {
  const keys = '{Enter}111222B';
  const { page, context, problems } = await openPage(site, '?depth' + linkFor(keys));
  assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
  await page.waitForFunction((wanted) => location.hash === wanted, linkFor(keys), { timeout: kHangTimeout });
  assert.equal(await page.getAttribute('#depth', 'aria-pressed'), 'true');
  const shaded = await nativePicture(keys, ['--depth']);
  assert.notEqual(firstDifference(shaded, await nativePicture(keys)), null);
  assert.equal(firstDifference(await savedPicture(page), shaded), null);
  await openMenuOf(page, 'depth');
  await page.click('#depth');
  await page.waitForFunction(() => !location.search.includes('depth'), null, { timeout: kHangTimeout });
  assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
  assert.equal(await page.getAttribute('#depth', 'aria-pressed'), 'false');
  assert.equal(firstDifference(await savedPicture(page), await nativePicture(keys)), null);
  await openMenuOf(page, 'depth');
  await page.click('#depth');
  await page.waitForFunction(() => location.search.includes('depth'), null, { timeout: kHangTimeout });
  assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
  assert.equal(firstDifference(await savedPicture(page), shaded), null);
  assert.equal(await page.evaluate(() => location.hash), linkFor(keys));
  assert.deepEqual(problems, []);
  await context.close();
});
