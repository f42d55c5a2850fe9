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

describe('on a phone the pair side by side takes the whole width', () => {
  for (const [name, viewport] of [['upright', { width: 390, height: 844 }],
    ['on its side', { width: 844, height: 390 }]]) {
    test(name, async () => {
      const { page, context, problems } = await openPage(site,
        '?binocular=cross-eyed' + linkFor('{Enter}12PB'), { ...phone, viewport });
      assert.equal(await waitForState(page, 'waiting'), 'waiting');
      const picture = await page.locator('#screen').boundingBox();
      assert.ok(Math.abs(picture.width / picture.height - 8 / 3) < 0.01, JSON.stringify(picture));
      assert.ok(inside(picture, viewport), JSON.stringify(picture));
      // Each half at least 0.45 of the width.
      assert.ok(picture.width / 2 >= 0.45 * viewport.width, JSON.stringify(picture));
      const keys = () => page.$$eval('#keypad button', (buttons) =>
        buttons.filter((b) => b.getClientRects().length > 0).map((b) => b.getBoundingClientRect().toJSON()));
      const shown = await keys();
      if (shown.length > 0) {
        // The keypad below the pair, whole.
        for (const key of shown) {
          assert.ok(inside(key, viewport) && key.y >= picture.y + picture.height - 0.5, JSON.stringify(key));
        }
      } else {
        // The keypad behind its toggle, which shows it over the picture and takes it away again.
        assert.equal(await page.getAttribute('#keypad-toggle', 'aria-expanded'), 'false');
        await page.tap('#keypad-toggle');
        const over = await keys();
        assert.equal(over.length, 37);
        for (const key of over) assert.ok(inside(key, viewport), JSON.stringify(key));
        assert.deepEqual(await page.locator('#screen').boundingBox(), picture);
        await page.tap('#keypad button:text-is("1")');
        await page.waitForFunction(() => location.hash === '#keys={Enter}12PB1');
        await page.tap('#keypad-toggle');
        assert.deepEqual(await keys(), []);
        // Without the pair the keypad is back beside the picture.
        await page.focus('#screen');
        await page.keyboard.press('b');
        await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().width <
          innerWidth * 0.6);
        assert.equal((await keys()).length, 37);
      }
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});

test('the picture stays where it is when the line under it wraps', async () => {
  const { page, context, problems } = await openPage(site, linkFor('{Enter}'),
    { ...phone, viewport: { width: 390, height: 844 } });
  await waitForState(page, 'waiting');
  const where = () => page.locator('#screen').boundingBox();
  const lines = () => page.$eval('#view-line', (line) => {
    const range = document.createRange();
    range.selectNodeContents(line);
    return new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size;
  });
  const first = await where();
  const seen = new Set([await lines()]);
  for (const key of ['p', 'b', 'o', 'z', 'p']) {
    const before = await page.textContent('#view-line');
    await page.keyboard.press(key);
    await page.waitForFunction((line) => document.getElementById('view-line').textContent !== line, before);
    seen.add(await lines());
    assert.deepEqual(await where(), first, key);
  }
  // The line took one and two lines of text.
  assert.deepEqual([...seen].sort(), [1, 2]);
  assert.deepEqual(problems, []);
  await context.close();
});

describe('at 320x240 nothing overlaps', () => {
  for (const [name, url] of [['the intro', ''], ['a picture', linkFor('{Enter}P12')],
    ['the pair side by side', '?binocular=parallel' + linkFor('{Enter}PB')]]) {
    test(name, async () => {
      const viewport = { width: 320, height: 240 };
      const { page, context, problems } = await openPage(site, url, { viewport });
      await waitForState(page, 'waiting');
      const boxes = await page.evaluate(() => {
        const shown = (element) => element.getClientRects().length > 0;
        const text = (element) => {
          const range = document.createRange();
          range.selectNodeContents(element);
          return [...range.getClientRects()];
        };
        const found = [['screen', document.getElementById('screen').getBoundingClientRect()]];
        for (const rect of text(document.getElementById('view-line'))) found.push(['view line', rect]);
        for (const element of document.querySelectorAll('#controls > *, #controls label > select')) {
          if (!shown(element) || element.tagName === 'LABEL') continue;
          found.push([element.id, element.getBoundingClientRect()]);
        }
        const label = document.querySelector('#controls label');
        for (const rect of text(label.firstChild)) found.push(['adapter label', rect]);
        return found.filter(([, rect]) => rect.width > 0).map(([id, rect]) => [id, rect.toJSON()]);
      });
      const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 &&
        Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;
      for (const [id, box] of boxes) assert.ok(inside(box, viewport), `${id} ${JSON.stringify(box)}`);
      for (let i = 0; i < boxes.length; ++i) {
        for (let j = i + 1; j < boxes.length; ++j) {
          assert.ok(!overlap(boxes[i][1], boxes[j][1]), `${boxes[i][0]} and ${boxes[j][0]}`);
        }
      }
      // The picture is no stamp.
      const picture = boxes[0][1];
      assert.ok(picture.width >= 160 && picture.height >= 100, JSON.stringify(picture));
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});
