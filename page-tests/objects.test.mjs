// The object on the page: ?object= and the View menu's Object choice show the pictures that the
// program's --object gives for the same keys, the object kept in the link; an object the program
// does not know is one line, with a way back without it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  firstDifference, kHangTimeout, linkFor, nativePicture, openMenuOf, openPage, savedPicture,
  startSite, waitForState,
} from './support/harness.mjs';

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

const kKeys = '{Enter}12PB';

async function waitForLink(page, script) {
  await page.waitForFunction((wanted) => location.hash === wanted, linkFor(script),
    { timeout: kHangTimeout });
  await waitForState(page, 'waiting');
}

test('?object= shows the object the command line shows, in the link with the keys', async () => {
  for (const object of ['120-cell', 'duoprism:5,7', 'duoprism:3,11']) {
    const query = '?object=' + encodeURIComponent(object);
    const { page, context, problems } = await openPage(site, query + linkFor(kKeys));
    assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
    await waitForLink(page, kKeys);
    assert.equal(await page.inputValue('#object'), object);
    assert.equal(firstDifference(await savedPicture(page),
      await nativePicture(kKeys, ['--object=' + object])), null, object);
    // Typed on the page: the same object turned further, the object still in the link.
    await page.focus('#screen');
    await page.keyboard.press('3');
    await waitForLink(page, kKeys + '3');
    assert.equal(firstDifference(await savedPicture(page),
      await nativePicture(kKeys + '3', ['--object=' + object])), null, object);
    assert.equal(await page.evaluate(() => location.search), query);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('the Object choice types the keys again on the object chosen, and keeps it in the link',
  async () => {
    const { page, context, problems } = await openPage(site, linkFor(kKeys));
    await waitForLink(page, kKeys);
    for (const object of ['24-cell', '600-cell', 'cross']) {
      await openMenuOf(page, 'object');
      await page.selectOption('#object', object);
      await waitForLink(page, kKeys);
      assert.equal(await page.evaluate(() => location.search),
        object === 'cross' ? '' : '?object=' + encodeURIComponent(object));
      assert.equal(firstDifference(await savedPicture(page),
        await nativePicture(kKeys, object === 'cross' ? [] : ['--object=' + object])), null, object);
    }
    assert.deepEqual(problems, []);
    await context.close();
  });

test('an object the program does not know is one line, with a way back without it', async () => {
  const { page, context } = await openPage(site, '?object=cube' + linkFor(kKeys));
  assert.equal(await waitForState(page, 'waiting', 'error'), 'error');
  assert.match(await page.textContent('#message-line'), /^unknown object 'cube' \(one of cross, /);
  assert.equal(await page.getAttribute('#start-afresh', 'href'), '/' + linkFor(kKeys));
  await context.close();
});
