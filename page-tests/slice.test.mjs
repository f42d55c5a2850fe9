// The slice on the page: its keys and ?slice= give the pictures the program's --png gives for the
// same keys and options, and the link keeps both.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  firstDifference, kHangTimeout, linkFor, nativePicture, openPage, savedPicture, startSite,
  waitForState,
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
