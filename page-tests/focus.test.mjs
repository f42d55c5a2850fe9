// Where the keys go: the first visit's help takes them while it is open and gives them back to
// the picture, a shared link shows its picture with the help only offered, and after a choice in
// a menu of the controls bar the menu closes and the next key reaches the program.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { kHangTimeout, linkFor, openMenuOf, openPage, startSite, waitForState } from './support/harness.mjs';

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  return element.closest('#help') ? 'help' : element.id || element.tagName.toLowerCase();
});

async function waitForLink(page, script) {
  await page.waitForFunction((wanted) => location.hash === wanted, linkFor(script),
    { timeout: kHangTimeout });
  await waitForState(page, 'waiting', 'ended');
}

test('the first visit\'s help opens at its top, keeps the keys, and gives them back', async () => {
  const { page, context, problems } = await openPage(site, '', { firstVisit: true,
    viewport: { width: 390, height: 500 } });
  await waitForState(page, 'waiting');
  assert.equal(await page.isVisible('#help'), true);
  // The help is longer than its box here, and shows its title and first keys.
  const shown = await page.$eval('#help', (help) => {
    const box = help.getBoundingClientRect();
    const title = help.querySelector('#help-title').getBoundingClientRect();
    return { scroll: help.scrollTop, long: help.scrollHeight > help.clientHeight,
      titleInside: title.top >= box.top && title.bottom <= box.bottom };
  });
  assert.deepEqual(shown, { scroll: 0, long: true, titleInside: true });
  assert.equal(await focused(page), 'help');
  // No key reaches the program, nor the page's undo, while the help is open.
  for (const key of ['Enter', '1', 'm', 'Backspace']) await page.keyboard.press(key);
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => location.hash), '');
  assert.match(await page.textContent('#view-line'), /intro/);
  assert.equal(await page.isVisible('#help'), true);
  // Esc closes it and the picture has the keys.
  await page.keyboard.press('Escape');
  assert.equal(await page.isVisible('#help'), false);
  assert.equal(await focused(page), 'screen');
  await page.keyboard.press('Enter');
  await waitForLink(page, '{Enter}');
  // So does Close, by the pointer or by the keyboard.
  for (const how of ['click', 'Enter']) {
    await page.keyboard.press('F1');
    assert.equal(await focused(page), 'help');
    if (how === 'click') await page.click('#help-close');
    else {
      await page.focus('#help-close');
      await page.keyboard.press('Enter');
    }
    assert.equal(await page.isVisible('#help'), false);
    assert.equal(await focused(page), 'screen');
  }
  await page.keyboard.press('1');
  await waitForLink(page, '{Enter}1');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a keypad key beside the open help types nothing', async () => {
  const { page, context, problems } = await openPage(site, '', { firstVisit: true,
    viewport: { width: 1280, height: 800 } });
  await waitForState(page, 'waiting');
  await page.click('#keypad-toggle');
  assert.equal(await page.isVisible('#help'), true);
  // The keys the help leaves in sight, tapped where they show.
  const keys = await page.evaluate(() => {
    const help = document.querySelector('#help').getBoundingClientRect();
    return [...document.querySelectorAll('#keypad button')].map((button) => button.getBoundingClientRect())
      .map((box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 }))
      .filter(({ x, y }) => x < help.left || x > help.right || y < help.top || y > help.bottom);
  });
  assert.ok(keys.length > 0, 'the help covers the whole keypad');
  for (const { x, y } of keys) await page.mouse.click(x, y);
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => location.hash), '');
  assert.match(await page.textContent('#view-line'), /intro/);
  // Closed, the keypad types again.
  await page.keyboard.press('Escape');
  await page.mouse.click(keys[0].x, keys[0].y);
  await page.waitForFunction(() => location.hash !== '', null, { timeout: kHangTimeout });
  assert.deepEqual(problems, []);
  await context.close();
});

test('a first visit by a shared link shows its picture, with the help offered in one line', async () => {
  const { page, context, problems } = await openPage(site, linkFor('{Enter}P1'), { firstVisit: true });
  await waitForState(page, 'waiting');
  assert.equal(await page.isVisible('#help'), false);
  assert.match(await page.textContent('#status'), /\?.*keys/);
  assert.equal(await focused(page), 'screen');
  await page.keyboard.press('2');
  await waitForLink(page, '{Enter}P12');
  await page.click('#help-toggle');
  assert.equal(await page.isVisible('#help'), true);
  assert.equal(await page.textContent('#status'), '');
  assert.deepEqual(problems, []);
  await context.close();
});

describe('after a choice in a menu, the menu closes and the keys reach the picture', () => {
  // [name, the choice (the page opened with the link's keys {Enter}), the key typed next]
  const kChoices = [
    ['the adapter menu', async (page) => {
      await page.focus('#adapter');
      await page.selectOption('#adapter', 'ega');
      await waitForState(page, 'waiting');
    }, 'm'],
    ['the binocular menu', async (page) => {
      await openMenuOf(page, 'binocular');
      await page.focus('#binocular');
      await page.selectOption('#binocular', 'cross-eyed');
    }, 'p'],
    ['the object menu', async (page) => {
      await openMenuOf(page, 'object');
      await page.focus('#object');
      await page.selectOption('#object', '16-cell');
      await waitForState(page, 'waiting');
    }, '2'],
    ['Smooth by Enter', async (page) => {
      await page.focus('#view-menu');
      await page.keyboard.press('Enter');
      assert.equal(await focused(page), 'look');
      await page.keyboard.press('Enter');
      assert.equal(await page.getAttribute('#look', 'aria-pressed'), 'true');
    }, '1'],
    ['Smooth by a click', async (page) => {
      await openMenuOf(page, 'look');
      await page.click('#look');
    }, '1'],
    ['Save picture by Enter', async (page) => {
      await page.focus('#save-menu');
      await page.keyboard.press('Enter');
      await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
    }, '1'],
  ];
  for (const [name, choose, next] of kChoices) {
    test(name, async () => {
      const { page, context, problems } = await openPage(site, linkFor('{Enter}'));
      await waitForState(page, 'waiting');
      await choose(page);
      assert.deepEqual(await page.$$eval('.menu', (menus) => menus.filter((m) => !m.hidden).length), 0);
      assert.equal(await focused(page), 'screen');
      const chosen = await page.evaluate(() => [document.getElementById('adapter').value,
        document.getElementById('binocular').value]);
      await page.keyboard.press(next);
      await waitForLink(page, '{Enter}' + next);
      // The key changed no menu.
      assert.deepEqual(await page.evaluate(() => [document.getElementById('adapter').value,
        document.getElementById('binocular').value]), chosen);
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});

test('"Link copied" goes when a later key changes the link', async () => {
  const { page, context, problems } = await openPage(site, linkFor('{Enter}'));
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site.origin });
  await waitForState(page, 'waiting');
  await page.click('#copy-link');
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Link copied');
  // Keys that leave the link as it is keep it.
  await page.keyboard.press('F1');
  await page.keyboard.press('F1');
  assert.equal(await page.textContent('#status'), 'Link copied');
  await page.keyboard.press('1');
  await waitForLink(page, '{Enter}1');
  assert.equal(await page.textContent('#status'), '');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the adapter menu on an error page starts afresh on the adapter chosen', async () => {
  const { page, context, problems } = await openPage(site, '?binocular=sideways' + linkFor('{Enter}1'));
  assert.equal(await waitForState(page, 'waiting', 'error'), 'error');
  await page.selectOption('#adapter', 'cga');
  await page.waitForFunction(() => location.search === '?adapter=cga', null, { timeout: kHangTimeout });
  assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
  assert.equal(await page.evaluate(() => location.hash), linkFor('{Enter}1'));
  assert.equal(await page.inputValue('#adapter'), 'cga');
  assert.equal(await page.isVisible('#message'), false);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the hidden text screen holds the text only while the screen shows text', async () => {
  const { page, context, problems } = await openPage(site, '');
  await waitForState(page, 'waiting');
  assert.match(await page.textContent('#text'), /\S/);
  await page.focus('#screen');
  await page.keyboard.press('Enter');
  await waitForLink(page, '{Enter}');
  assert.equal(await page.textContent('#text'), '');
  await page.keyboard.press('q');
  await waitForState(page, 'ended');
  assert.match(await page.textContent('#text'), /\S/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('Esc closes an open menu from its select too, back to the menu\'s button', async () => {
  const { page, context, problems } = await openPage(site, linkFor('{Enter}'));
  await waitForState(page, 'waiting');
  await page.focus('#view-menu');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'binocular');
  await page.keyboard.press('Escape');
  assert.equal(await page.isVisible('#view-items'), false);
  assert.equal(await focused(page), 'view-menu');
  assert.equal(await page.inputValue('#binocular'), 'colours');
  assert.deepEqual(problems, []);
  await context.close();
});
