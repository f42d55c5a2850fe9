// What the page tells: the help panel (on a first visit, "?" and F1), the keypad keys' meanings,
// the line that says what the view is, full screen, the errors with a way to start afresh, and
// no accessibility violation that axe-core finds in any state of the page.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { readFile } from 'node:fs/promises';
import { after, before, describe, test } from 'node:test';

import { firstDifference, kHangTimeout, linkFor, nativePicture, openPage, savedPicture,
  startSite, waitForState } from './support/harness.mjs';

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

const axeSource = readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

async function violations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: await axeSource });
  const result = await page.evaluate(() => window.axe.run(document));
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

test('the help shows on a first visit only, and "?" and F1 open and close it', async () => {
  const { page, context, problems } = await openPage(site, '', { firstVisit: true });
  await waitForState(page, 'waiting');
  assert.equal(await page.isVisible('#help'), true);
  const entries = await page.$$eval('#help-keys dt', (terms) =>
    terms.map((dt) => `${dt.textContent}: ${dt.nextElementSibling.textContent}`));
  for (const entry of ['1: turn about XW', 'A: turn back about XW', 'P: perspective on or off',
    'B: binocular pair on or off', 'O: axes on or off', 'Z: zoom in', 'U: zoom out',
    'R: reset', 'M: movie', 'Q: quit', '7: turn about BXW', '[: turn back about BYZ',
    'C: the slice on or off', ',: the slice\'s hyperplane a step down in w',
    '.: the slice\'s hyperplane a step up in w', 'V: the object under the slice on or off',
    'W: depth by w on or off: nearer in w bright, farther dark']) {
    assert.ok(entries.includes(entry), entry);
  }
  assert.equal(entries.length, 38);
  assert.match(await page.textContent('#help-gestures'), /Drag.*turn.*pinch/s);
  assert.match(await page.textContent('#help-page-keys'), /Backspace.*undo/s);
  await page.click('#help-close');
  assert.equal(await page.isVisible('#help'), false);
  // Keys reach the program with the help closed; F1 opens it and does not reach the program.
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => location.hash === '#keys={Enter}');
  await page.keyboard.press('F1');
  assert.equal(await page.isVisible('#help'), true);
  await page.keyboard.press('F1');
  assert.equal(await page.isVisible('#help'), false);
  await page.click('#help-toggle');
  assert.equal(await page.getAttribute('#help-toggle', 'aria-expanded'), 'true');
  await page.keyboard.press('Escape');
  assert.equal(await page.isVisible('#help'), false);
  assert.equal(await page.evaluate(() => location.hash), '#keys={Enter}');
  // A second visit opens without it.
  await page.reload();
  await waitForState(page, 'waiting');
  assert.equal(await page.isVisible('#help'), false);
  assert.deepEqual(problems, []);
  await context.close();
});

test('each keypad key carries its meaning as its name and tooltip', async () => {
  const { page, context } = await openPage(site, '', { hasTouch: true, isMobile: true });
  await waitForState(page, 'waiting');
  const named = await page.$$eval('#keypad button', (buttons) =>
    buttons.map((b) => [b.getAttribute('aria-label'), b.title]));
  assert.deepEqual(named.slice(0, 2), [['1: turn about XW', '1: turn about XW'], ['2: turn about YW', '2: turn about YW']]);
  assert.ok(named.every(([name, title]) => name === title && /^\S+: \S/.test(name)), JSON.stringify(named));
  assert.equal(await page.getAttribute('#keypad button:text-is("P")', 'aria-label'), 'P: perspective on or off');
  await context.close();
});

test('the line under the picture says what the view is, from the program\'s state', async () => {
  const { page, context, problems } = await openPage(site, '');
  await waitForState(page, 'waiting');
  assert.equal(await page.getAttribute('#view-line', 'aria-live'), 'polite');
  assert.match(await page.textContent('#view-line'), /intro/);
  const steps = [
    ['Enter', 'Flat view, binocular pair off, axes on, not zoomed'],
    ['p', 'Perspective view, binocular pair off, axes on, not zoomed'],
    ['b', 'Perspective view, binocular pair on, axes on, not zoomed'],
    ['o', 'Perspective view, binocular pair on, axes off, not zoomed'],
    ['z', 'Perspective view, binocular pair on, axes off, zoomed in 1 step'],
    ['z', 'Perspective view, binocular pair on, axes off, zoomed in 2 steps'],
    ['u', 'Perspective view, binocular pair on, axes off, zoomed in 1 step'],
    ['u', 'Perspective view, binocular pair on, axes off, not zoomed'],
    ['u', 'Perspective view, binocular pair on, axes off, zoomed out 1 step'],
    ['r', 'Perspective view, binocular pair on, axes off, zoomed out 1 step'],
    // The slice's hyperplane in steps of a tenth of the square root of 3.
    ['c', 'Perspective view, binocular pair on, axes off, slice at w = 0.00, zoomed out 1 step'],
    ['.', 'Perspective view, binocular pair on, axes off, slice at w = 0.17, zoomed out 1 step'],
    [',', 'Perspective view, binocular pair on, axes off, slice at w = 0.00, zoomed out 1 step'],
    [',', 'Perspective view, binocular pair on, axes off, slice at w = -0.17, zoomed out 1 step'],
    ['c', 'Perspective view, binocular pair on, axes off, zoomed out 1 step'],
  ];
  for (const [key, line] of steps) {
    await page.keyboard.press(key);
    await page.waitForFunction((wanted) => document.getElementById('view-line').textContent === wanted,
      line, { timeout: kHangTimeout });
  }
  await page.keyboard.press('q');
  await waitForState(page, 'ended');
  assert.match(await page.textContent('#view-line'), /ended/);
  assert.doesNotMatch(await page.textContent('#view-line'), /Hit Return/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('full screen holds the picture, the keypad and the controls', async () => {
  const { page, context, problems } = await openPage(site, '', { hasTouch: true, isMobile: true });
  await waitForState(page, 'waiting');
  await page.click('#full-screen');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  assert.equal(await page.evaluate(() => document.fullscreenElement.id), 'app');
  assert.equal(await page.evaluate(() => ['screen', 'keypad', 'controls'].every((id) =>
    document.fullscreenElement.contains(document.getElementById(id)))), true);
  assert.equal(await page.getAttribute('#full-screen', 'aria-pressed'), 'true');
  await page.click('#full-screen');
  await page.waitForFunction(() => document.fullscreenElement === null);
  assert.deepEqual(problems, []);
  await context.close();
});

describe('an error is one line with a link to start afresh without the bad part', () => {
  const cases = [
    ['a bad link', '?adapter=ega#keys=1%7BFoo%7D', '?adapter=ega', /^the link's keys: unknown key/],
    ['a bad adapter', '?adapter=xga#keys=12', '#keys=12', /^unknown adapter 'xga'/],
    ['a bad video memory', '?adapter=ega&video-memory=lots#keys=1', '?adapter=ega#keys=1',
      /^\?video-memory= needs a whole number of kilobytes/],
    ['a hyperplane beyond the radius', '?slice=2#keys=1', '#keys=1',
      /^\?slice= needs the hyperplane's w from -1\.732 to 1\.732/],
    ['an adapter with a NUL', '?adapter=vga%00', '', /\?adapter=/],
    ['a bad look', '?look=bogus&adapter=ega#keys=1', '?adapter=ega#keys=1', /^unknown look 'bogus'/],
  ];
  for (const [name, url, afresh, line] of cases) {
    test(name, async () => {
      const { page, context, problems } = await openPage(site, url);
      assert.equal(await waitForState(page, 'waiting', 'error'), 'error');
      assert.match(await page.textContent('#message-line'), line);
      assert.doesNotMatch(await page.textContent('#message-line'), /--/);
      assert.equal(await page.getAttribute('#start-afresh', 'href'), '/' + afresh);
      assert.equal(await page.isVisible('#controls'), true);
      assert.deepEqual(await violations(page), []);
      await page.click('#start-afresh');
      assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
      assert.deepEqual(problems, []);
      await context.close();
    });
  }

  test('an adapter in capitals is the same adapter', async () => {
    const { page, context, problems } = await openPage(site, '?adapter=CGA' + linkFor('{Enter}1'));
    assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
    assert.equal(await page.inputValue('#adapter'), 'cga');
    assert.equal(firstDifference(await savedPicture(page), await nativePicture('{Enter}1', ['--adapter=cga'])), null);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('axe-core finds no violation', () => {
  const states = [
    ['the intro', '', async () => {}],
    ['a running session', linkFor('{Enter}P12'), async () => {}],
    ['the movie', linkFor('{Enter}'), async (page) => {
      await page.keyboard.press('m');
      await waitForState(page, 'movie');
    }],
    ['the help', linkFor('{Enter}'), async (page) => { await page.click('#help-toggle'); }],
    ['the end', linkFor('{Enter}1Q'), async () => {}],
    ['a phone', linkFor('{Enter}1'), async () => {}, { viewport: { width: 390, height: 844 },
      deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
  ];
  for (const [name, url, reach, options] of states) {
    test(name, async () => {
      const { page, context, problems } = await openPage(site, url, options);
      await waitForState(page, 'waiting', 'ended');
      await reach(page);
      assert.deepEqual(await violations(page), []);
      // One heading names the page.
      assert.equal(await page.$$eval('h1', (headings) => headings.length), 1);
      // The page does not scroll: no stale copy of the text screen below the picture.
      assert.equal(await page.evaluate(() => document.documentElement.scrollHeight <= innerHeight), true);
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});
