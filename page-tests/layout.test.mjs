// The page on a phone held either way, a tablet and a desktop: the picture inside the viewport
// with no sideways scroll, the keypad whole below the picture (portrait) or beside it
// (landscape), keys and controls a finger's size on a touch screen, and the intro closed by a tap
// or the keypad's Return.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { chooseSaveItem, firstDifference, linkFor, nativePicture, openPage, savedPicture, startSite,
  waitForState } from './support/harness.mjs';

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

const phone = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kScreens = [
  ['a phone upright', { ...phone, viewport: { width: 390, height: 844 } }, 'below'],
  ['a phone on its side', { ...phone, viewport: { width: 844, height: 390 } }, 'beside'],
  ['a tablet', { deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    viewport: { width: 820, height: 1180 } }, 'below'],
  ['a tablet on its side', { deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    viewport: { width: 1180, height: 820 } }, 'beside'],
  ['a desktop', { viewport: { width: 1280, height: 800 } }, 'none'],
];

function inside(box, viewport) {
  return box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width + 0.5 &&
    box.y + box.height <= viewport.height + 0.5;
}

describe('the picture, the keypad and the controls fit the screen', () => {
  for (const [name, options, keypadPlace] of kScreens) {
    test(name, async () => {
      const { page, context, problems } = await openPage(site, linkFor('{Enter}P12'), options);
      assert.equal(await waitForState(page, 'waiting'), 'waiting');
      const { viewport } = options;
      const scroll = await page.evaluate(() => [document.documentElement.scrollWidth,
        document.documentElement.scrollHeight]);
      assert.deepEqual(scroll, [viewport.width, viewport.height]);
      const picture = await page.locator('#screen').boundingBox();
      assert.ok(inside(picture, viewport), JSON.stringify(picture));
      assert.ok(Math.abs(picture.width / picture.height - 4 / 3) < 0.01);
      if (keypadPlace === 'below') {
        // The picture takes the width.
        assert.ok(picture.width >= viewport.width - 1, JSON.stringify(picture));
      } else {
        // It takes the height left by the controls.
        assert.ok(picture.height >= viewport.height * 0.7, JSON.stringify(picture));
      }
      // The controls shown, and then the Save menu's items, opened.
      const shownControls = () => page.$$eval('#controls button, #controls select',
        (elements) => elements.filter((e) => e.getClientRects().length > 0)
          .map((e) => e.getBoundingClientRect().toJSON()));
      const closed = await shownControls();
      await (options.hasTouch ? page.tap('#save-menu') : page.click('#save-menu'));
      const opened = await shownControls();
      assert.equal(opened.length, closed.length + 3);
      for (const box of opened) {
        assert.ok(inside(box, viewport), JSON.stringify(box));
        if (options.hasTouch) assert.ok(box.width >= 44 && box.height >= 44, JSON.stringify(box));
      }
      await (options.hasTouch ? page.tap('#save-menu') : page.click('#save-menu'));
      if (keypadPlace === 'none') {
        assert.equal(await page.isVisible('#keypad'), false);
      } else {
        const keys = await page.$$eval('#keypad button', (buttons) =>
          buttons.map((b) => b.getBoundingClientRect().toJSON()));
        assert.equal(keys.length, 37);
        for (const key of keys) {
          assert.ok(inside(key, viewport), JSON.stringify(key));
          assert.ok(key.width >= 44 && key.height >= 44, JSON.stringify(key));
          if (keypadPlace === 'below') assert.ok(key.y >= picture.y + picture.height - 0.5);
          else assert.ok(key.x >= picture.x + picture.width - 0.5);
        }
      }
      await page.screenshot({ path: `${process.env.VELTOR_SCREENSHOTS || '/tmp'}/veltor-${name.replace(/ /g, '-')}.png` });
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});

test('on a phone every intro line is whole on the canvas', async () => {
  const { page, context, problems } = await openPage(site, '', { ...phone, viewport: { width: 390, height: 844 } });
  await waitForState(page, 'waiting');
  const box = await page.locator('#screen').boundingBox();
  assert.equal(box.x, 0);
  // The canvas holds the whole 640-pixel text screen: no column of it is outside the viewport.
  const lit = await page.$eval('#screen', (canvas) => {
    const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let first = width;
    for (let y = 0; y < height; ++y) for (let x = 0; x < width; ++x) if (data[4 * (y * width + x)] && x < first) first = x;
    return { first, width };
  });
  assert.ok(lit.first > 0 && lit.first < lit.width / 10, JSON.stringify(lit));
  assert.deepEqual(problems, []);
  await context.close();
});

describe('the intro closes as a key would', () => {
  for (const how of ['a tap on the picture', 'the keypad\'s Return']) {
    test(how, async () => {
      const { page, context, problems } = await openPage(site, '',
        { ...phone, viewport: { width: 390, height: 844 } });
      await waitForState(page, 'waiting');
      if (how === 'a tap on the picture') await page.tap('#screen');
      else await page.tap('#keypad button:text-is("Return")');
      await page.waitForFunction(() => location.hash === '#keys={Enter}');
      await waitForState(page, 'waiting');
      assert.equal(firstDifference(await savedPicture(page), await nativePicture('{Enter}')), null);
      // After the intro a tap is only a tap: no key.
      await page.tap('#screen');
      await page.waitForTimeout(200);
      assert.equal(await page.evaluate(() => location.hash), '#keys={Enter}');
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});

test('on a phone the keypad, the way back and the saved picture and movie work by taps', async () => {
  const { page, context, problems } = await openPage(site, '', { ...phone, viewport: { width: 390, height: 844 } });
  await waitForState(page, 'waiting');
  const settled = async (script) => {
    await page.waitForFunction((link) => location.hash === link, linkFor(script), { timeout: 120000 });
    await waitForState(page, 'waiting', 'ended');
  };
  for (const key of ['Return', 'P', '1', '2']) await page.tap(`#keypad button:text-is("${key}")`);
  await settled('{Enter}P12');
  await page.tap('#undo');
  await settled('{Enter}P1');
  await page.tap('#keypad button:text-is("M")');
  await waitForState(page, 'movie');
  await page.tap('#stop');
  await settled('{Enter}P1');
  await page.tap('#keypad button:text-is("Q")');
  await waitForState(page, 'ended');
  await page.tap('#start-again');
  await settled('{Enter}P1');
  assert.equal(firstDifference(await savedPicture(page), await nativePicture('{Enter}P1')), null);
  const [download] = await Promise.all([page.waitForEvent('download'), chooseSaveItem(page, 'save-movie', true)]);
  assert.equal(download.suggestedFilename(), 'veltor.gif');
  assert.deepEqual(problems, []);
  await context.close();
});
