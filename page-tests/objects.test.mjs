// A built-in object from the link: ?object= shows the picture, the SVG and the movie's GIF that
// the program's --object writes for the same keys, and keeps the object in the link; an object
// the program does not know is one line, with a way back without it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  firstDifference, kHangTimeout, linkFor, nativePicture, openPage, savedPicture, startSite,
  waitForState,
} from './support/harness.mjs';

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

const kKeys = '{Enter}12PB';

test('?object= shows the object the command line shows, in the link with the keys', async () => {
  for (const object of ['120-cell', 'duoprism:5,7']) {
    const query = '?object=' + encodeURIComponent(object);
    const { page, context, problems } = await openPage(site, query + linkFor(kKeys));
    assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
    await page.waitForFunction((wanted) => location.hash === wanted, linkFor(kKeys),
      { timeout: kHangTimeout });
    assert.equal(firstDifference(await savedPicture(page),
      await nativePicture(kKeys, ['--object=' + object])), null);
    // Typed on the page: the same object turned further, the object still in the link.
    await page.focus('#screen');
    await page.keyboard.press('3');
    await page.waitForFunction((wanted) => location.hash === wanted, linkFor(kKeys + '3'));
    await waitForState(page, 'waiting');
    assert.equal(firstDifference(await savedPicture(page),
      await nativePicture(kKeys + '3', ['--object=' + object])), null);
    assert.equal(await page.evaluate(() => location.search), query);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('an object the program does not know is one line, with a way back without it', async () => {
  const { page, context } = await openPage(site, '?object=cube' + linkFor(kKeys));
  assert.equal(await waitForState(page, 'waiting', 'error'), 'error');
  assert.match(await page.textContent('#message-line'), /unknown object 'cube' \(one of cross,/);
  assert.equal(await page.getAttribute('#start-afresh', 'href'), '/' + linkFor(kKeys));
  await context.close();
});
