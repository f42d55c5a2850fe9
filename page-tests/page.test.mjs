// The page's behaviour: its keys, keypad and pointer, the link kept up to date, the end of a run,
// the faults it names in one line, a long link that never freezes the tab, and the canvas.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';

import {
  canvasPixels, firstDifference, fragment, kHangTimeout, linkFor, linkScript, nativeError,
  nativePicture, openPage, savedPicture, sharpShareMisses, siteFolder, startSite, state, typeScript,
  waitForState,
} from './support/harness.mjs';

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

// A page at the intro, focused on the canvas; `check` at the end finds no console or page error.
async function intro(query = '', options = {}) {
  const opened = await openPage(site, query, options);
  assert.equal(await waitForState(opened.page, 'waiting', 'error'), 'waiting');
  return {
    ...opened,
    async check() {
      assert.deepEqual(opened.problems, []);
      await opened.context.close();
    },
  };
}

// Waits until the program has taken every key and waits again, with the link at `link`.
async function settled(page, link) {
  await page.waitForFunction((wanted) => location.hash === wanted, link, { timeout: 120000 });
  await waitForState(page, 'waiting');
}

describe('the keyboard', () => {
  test('keys type what the PC types: characters by what they type, the others by scan code',
    async () => {
      const { page, check } = await intro();
      // The canvas has the focus from the start, and shows it.
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
      assert.notEqual(await page.$eval('#screen', (c) => getComputedStyle(c).outlineColor),
        'rgba(0, 0, 0, 0)');
      const cases = [
        ['Enter', '{Enter}'], ['ArrowUp', '{Up}'], ['ArrowLeft', '{Left}'], ['PageDown', '{PgDn}'],
        ['Home', '{Home}'], ['Insert', '{Ins}'], ['Delete', '{Del}'], ['F2', '{F2}'],
        ['F10', '{F10}'], ['Escape', '{Esc}'], ['p', 'p'],
        ['Shift+KeyP', 'P'], ['{', '{{}'], [' ', '%20'], ['Control+KeyA', '{Ctrl+a}'], [';', '%3B'],
        ['Numpad7', '{Home}'], ['Shift+Numpad7', '7'],
      ];
      let link = '#keys=';
      for (const [press, piece] of cases) {
        await page.keyboard.press(press);
        link += piece;
        await settled(page, link);
      }
      // Keys of a French layout: what they type counts, not where they are. É is code page 437's
      // 130.
      for (const [key, code, piece] of [['é', 'Digit2', '%82'], ['a', 'KeyQ', 'a'], ['z', 'KeyW', 'z']]) {
        await page.$eval('#screen', (canvas, [key, code]) => canvas.dispatchEvent(
          new KeyboardEvent('keydown', { key, code, bubbles: true, cancelable: true })), [key, code]);
        link += piece;
        await settled(page, link);
      }
      await check();
    });

  test('Alt with a letter or a digit is a key without a character, not the letter, and so in the link', async () => {
    const { page, check } = await intro();
    await page.focus('#screen');
    const prevented = await page.evaluate(() => {
      window.prevented = [];
      window.addEventListener('keydown', (event) => {
        if (!['Alt', 'Control', 'Shift'].includes(event.key)) window.prevented.push(event.defaultPrevented);
      });
    });
    assert.equal(prevented, undefined);
    // At the intro Alt+P starts the program as any key does; P itself would be the first command.
    await page.keyboard.press('Alt+KeyP');
    await page.keyboard.press('Alt+Digit1');
    await settled(page, linkFor('{Alt+p}{Alt+1}'));
    // The program left the intro for its picture: the hidden text screen is empty.
    await page.waitForFunction(() => document.getElementById('text').textContent === '');
    const picture = await savedPicture(page);
    assert.equal(firstDifference(picture, await nativePicture('{Alt+p}{Alt+1}')), null);
    assert.notEqual(firstDifference(picture, await nativePicture('P')), null);
    assert.deepEqual(await page.evaluate(() => window.prevented), [true, true]);
    await check();
  });

  test('the keys the browser relies on stay with the browser', async () => {
    const { page, check } = await intro();
    await page.focus('#screen');
    await page.evaluate(() => {
      window.seen = [];
      window.addEventListener('keydown', (event) => {
        if (!['Alt', 'Control', 'Shift'].includes(event.key)) window.seen.push(event.defaultPrevented);
        event.preventDefault();  // so that the headless browser does not act on them
      });
    });
    const keys = ['Control+KeyL', 'Control+KeyT', 'Control+KeyW', 'F5', 'F11', 'F12',
      'Control+Shift+KeyI'];
    for (const key of keys) await page.keyboard.press(key);
    assert.deepEqual(await page.evaluate(() => window.seen), keys.map(() => false));
    assert.equal(await fragment(page), '');
    assert.equal(await state(page), 'waiting');
    await check();
  });
});

test('the keypad shows on a touch screen and each button types its key', async () => {
  const { page, check } = await intro('', { hasTouch: true, isMobile: true });
  assert.equal(await page.isVisible('#keypad'), true);
  const labels = await page.$$eval('#keypad button', (buttons) => buttons.map((b) => b.textContent));
  assert.deepEqual(labels, [...'123456PBASDFGHOZ7890-=URJKL;\'[MQC,.V', 'Return']);
  let script = '';
  for (const label of labels.filter((key) => !['M', 'Q'].includes(key))) {
    await page.tap(`#keypad button:text-is("${label}")`);
    script += label === 'Return' ? '{Enter}' : label;
    await settled(page, linkFor(script));
  }
  assert.equal(firstDifference(await savedPicture(page), await nativePicture(script)), null);
  await check();
});

test('elsewhere the keypad is behind a toggle', async () => {
  const { page, check } = await intro();
  assert.equal(await page.isVisible('#keypad'), false);
  await page.click('#keypad-toggle');
  assert.equal(await page.isVisible('#keypad'), true);
  assert.equal(await page.getAttribute('#keypad-toggle', 'aria-expanded'), 'true');
  await check();
});

test('a drag turns the scene, Shift or the right button in the fourth dimension; the wheel zooms',
  async () => {
    const { page, check } = await intro();
    await page.keyboard.press('Enter');
    await settled(page, '#keys={Enter}');
    const box = await page.locator('#screen').boundingBox();
    const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
    const drag = async (dx, dy, { button = 'left', shift = false } = {}) => {
      const before = linkScript(await fragment(page));
      if (shift) await page.keyboard.down('Shift');
      await page.mouse.move(x, y);
      await page.mouse.down({ button });
      await page.mouse.move(x + dx, y + dy, { steps: 25 });
      await page.mouse.up({ button });
      if (shift) await page.keyboard.up('Shift');
      await page.waitForTimeout(100);
      await waitForState(page, 'waiting');
      return linkScript(await fragment(page)).slice(before.length);
    };
    // Half the picture's width is about a quarter turn: 30 steps of 3 degrees.
    const right = await drag(box.width / 2, 0);
    assert.match(right, /^2+$/);
    assert.ok(Math.abs(right.length - 30) <= 1, right);
    assert.match(await drag(0, -box.height / 4, { shift: true }), /^5{14,16}$/);
    assert.match(await drag(-box.width / 4, 0, { button: 'right' }), /^H{14,16}$/);
    const diagonal = await drag(box.width / 6, box.height / 6);
    // A diagonal takes turns: ten steps each way, never three of one in a row.
    assert.match(diagonal, /^[2A]+$/);
    assert.doesNotMatch(diagonal, /222|AAA/);
    for (const key of '2A') assert.ok(Math.abs(diagonal.split(key).length - 1 - 10) <= 1, diagonal);

    await page.mouse.move(x, y);
    await page.mouse.wheel(0, -300);
    await page.waitForFunction(() => location.hash.endsWith('ZZZ'));
    await page.mouse.wheel(0, 100);
    await page.waitForFunction(() => location.hash.endsWith('ZZZU'));
    await waitForState(page, 'waiting');
    const script = linkScript(await fragment(page));
    assert.equal(firstDifference(await savedPicture(page), await nativePicture(script)), null);
    await check();
  });

test('the adapter selector reloads the page with another adapter', async () => {
  const { page, check } = await intro();
  await page.selectOption('#adapter', 'cga');
  await page.waitForURL((url) => url.search === '?adapter=cga');
  assert.equal(await waitForState(page, 'waiting'), 'waiting');
  assert.equal(await page.inputValue('#adapter'), 'cga');
  await page.keyboard.press('Enter');
  await settled(page, '#keys={Enter}');
  assert.equal(firstDifference(await savedPicture(page), await nativePicture('{Enter}', ['--adapter=cga'])),
    null);
  await check();
});

test('a two-finger pinch zooms in as the fingers part and out as they close', async () => {
  const { page, context, check } = await intro('', { hasTouch: true, isMobile: true });
  await page.tap('#keypad button:text-is("R")');
  await settled(page, '#keys=R');
  const box = await page.locator('#screen').boundingBox();
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
  const cdp = await context.newCDPSession(page);
  const touch = (type, spread) => cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [
      { x: x - spread, y, id: 0 }, { x: x + spread, y, id: 1 }],
  });
  const pinch = async (from, to) => {
    await touch('touchStart', from);
    for (let i = 1; i <= 10; ++i) await touch('touchMove', from + (to - from) * i / 10);
    await touch('touchEnd', to);
    await page.waitForTimeout(100);
    await waitForState(page, 'waiting');
  };
  // A notch is a tenth of the picture's width: the fingers part by three tenths, then close by
  // two.
  await pinch(20, 20 + 1.5 * 0.1 * box.width + 2);
  await settled(page, '#keys=RZZZ');
  await pinch(20 + 0.1 * box.width + 2, 20);
  await settled(page, '#keys=RZZZUU');
  await check();
});

test('keys typed during the movie wait in the type-ahead, fifteen of them as on the PC',
  async () => {
    const { page, check } = await intro();
    await typeScript(page, '{Enter}m');
    await page.waitForFunction(() => location.hash === '#keys={Enter}m');
    assert.equal(await state(page), 'movie');
    for (let i = 0; i < 20; ++i) await page.keyboard.press('1');
    const script = '{Enter}m' + '1'.repeat(15);
    await settled(page, linkFor(script));
    assert.equal(firstDifference(await savedPicture(page), await nativePicture(script)), null);
    await check();
  });

test('before the first picture the saved picture is the text screen', async () => {
  const { page, check } = await intro();
  const picture = await savedPicture(page);
  assert.deepEqual([picture.width, picture.height], [640, 400]);
  const grey = picture.rgb.filter((value, i) => i % 3 === 0 && value === 170).length;
  assert.ok(grey > 1000, String(grey));
  await check();
});

test('the link keeps up with the keys, shows the same picture after a reload and is copied', async () => {
  const { page, check } = await intro('?adapter=cga');
  await page.focus('#screen');
  await typeScript(page, '{Enter}12P{Right}Z');
  await settled(page, linkFor('{Enter}12P{Right}Z'));
  const before = await savedPicture(page);
  await page.reload();
  assert.equal(await waitForState(page, 'waiting'), 'waiting');
  assert.equal(await fragment(page), linkFor('{Enter}12P{Right}Z'));
  assert.equal(firstDifference(before, await savedPicture(page)), null);
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site.origin });
  await page.click('#copy-link');
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Link copied');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
    site.origin + '?adapter=cga' + linkFor('{Enter}12P{Right}Z'));
  await check();
});

test('Q ends the run with the farewell on the text screen, and Start again goes back before Q', async () => {
  const { page, check } = await intro();
  assert.match(await page.textContent('#text'), /Hit Return to start\./);
  // The text screen is there for a screen reader, and not announced again on the way out.
  assert.equal(await page.getAttribute('#text', 'aria-live'), null);
  await page.focus('#screen');
  await typeScript(page, '{Enter}1q');
  assert.equal(await waitForState(page, 'ended'), 'ended');
  assert.match(await page.textContent('#text'), /Thanks for using VELTOR$/);
  assert.equal(firstDifference(await savedPicture(page), await nativePicture('{Enter}1q')), null);
  // The canvas shows the text screen again, the farewell below the intro.
  const litRows = await page.$eval('#screen', (canvas) => {
    const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let last = -1;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) if (data[4 * (y * width + x)] > 0) last = y;
    }
    return last / height;
  });
  // The intro ends in the 14th of 25 rows; the farewell is the 15th.
  assert.ok(litRows > 14 / 25 && litRows < 15 / 25, String(litRows));
  // Start again goes back to the picture before Q, in the same tab.
  await page.click('#start-again');
  await settled(page, linkFor('{Enter}1'));
  assert.equal(firstDifference(await savedPicture(page), await nativePicture('{Enter}1')), null);
  await check();
});

test('a link that ends with Q ends the run after its replay', async () => {
  const { page, context, problems } = await openPage(site, linkFor('{Enter}12Q'));
  assert.equal(await waitForState(page, 'ended', 'error'), 'ended');
  assert.match(await page.textContent('#text'), /Thanks for using VELTOR$/);
  assert.equal(await page.isVisible('#start-again'), true);
  assert.equal(await fragment(page), linkFor('{Enter}12Q'));
  assert.deepEqual(problems, []);
  await context.close();
});

describe('a fault is one line on the page and runs nothing', () => {
  const cases = [
    ['an unknown adapter', '?adapter=xga', ['--adapter=xga']],
    ['video memory that is no number', '?adapter=ega&video-memory=lots', ['--video-memory=lots']],
    ['an unknown key', '#keys=1%7BFoo%7D', ['--keys=1{Foo}'], "the link's keys: "],
    ['an unclosed brace', '#keys=12%7B', ['--keys=12{'], "the link's keys: "],
  ];
  for (const [name, url, options, prefix = ''] of cases) {
    test(name, async () => {
      const { page, context, problems } = await openPage(site, url);
      assert.equal(await waitForState(page, 'waiting', 'error'), 'error');
      assert.equal(await page.textContent('#message-line'),
        prefix + (await nativeError(options)).replace(/^--video-memory/, '?video-memory='));
      assert.equal(await page.textContent('#text'), '');
      assert.deepEqual(problems, []);
      await context.close();
    });
  }

  test('a malformed percent sign', async () => {
    const { page, context, problems } = await openPage(site, '#keys=12%zz');
    assert.equal(await waitForState(page, 'waiting', 'error'), 'error');
    assert.equal(await page.textContent('#message-line'),
      "malformed percent sign at position 3 of the link's keys");
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a link over 64 KB', async () => {
    const { page, context, problems } = await openPage(site, '#keys=' + '1'.repeat(70000));
    assert.equal(await waitForState(page, 'waiting', 'error'), 'error');
    assert.match(await page.textContent('#message-line'), /longer than 64 KB/);
    assert.equal(await page.textContent('#text'), '');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('the page opened from a file', async () => {
    const url = pathToFileURL(join(siteFolder, 'index.html')).href;
    const { page, context, problems } = await openPage(site, url);
    assert.equal(await waitForState(page, 'waiting', 'error'), 'error');
    assert.match(await page.textContent('#message-line'), /web server.*\.\/build\.sh web/);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('a link of a hundred movies never freezes the tab', () => {
  for (const how of ['a key', 'the stop button']) {
    test(`${how} stops it, and the picture and the link stay where it stopped`, async () => {
      const script = '{Enter}' + 'M'.repeat(100);
      const { page, context, problems } = await openPage(site, linkFor(script));
      await page.waitForSelector('#replay:not([hidden])', { timeout: kHangTimeout });
      assert.equal(await state(page), 'running');
      // The page answers a click while the replay runs.
      await page.click('#keypad-toggle');
      assert.equal(await page.getAttribute('#keypad-toggle', 'aria-expanded'), 'true');
      const progress = await page.$eval('#replay-progress', (bar) => bar.value);
      assert.ok(progress > 0 && progress < 1, String(progress));
      if (how === 'a key') {
        await page.focus('#screen');
        await page.keyboard.press('x');
      } else {
        await page.click('#stop');
      }
      assert.equal(await waitForState(page, 'waiting'), 'waiting');
      assert.equal(await page.isVisible('#replay'), false);
      const kept = linkScript(await fragment(page));
      assert.match(kept, /^\{Enter\}M+$/);
      assert.ok(kept.length < script.length, kept);
      assert.equal(firstDifference(await savedPicture(page), await nativePicture(kept)), null);
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});

// The canvas pixels that are wrong for the picture: each must be lit exactly when the picture's
// pixels it covers hold a lit one.
async function wrongCanvasPixels(page, picture) {
  const shown = await page.$eval('#screen', (canvas) => {
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: canvas.width, height: canvas.height, lit: [...data].filter((_, i) => i % 4 === 0)
      .map((_, p) => data[4 * p] + data[4 * p + 1] + data[4 * p + 2] > 0) };
  });
  assert.ok(shown.width < picture.width && shown.height < picture.height);
  const lit = (x, y) => picture.rgb[3 * (y * picture.width + x)] + picture.rgb[3 * (y * picture.width + x) + 1] +
    picture.rgb[3 * (y * picture.width + x) + 2] > 0;
  const span = (i, from, to) => [Math.floor(i * from / to), Math.max(Math.floor(i * from / to) + 1,
    Math.floor((i + 1) * from / to))];
  let wrong = 0;
  for (let y = 0; y < shown.height; ++y) {
    const [top, bottom] = span(y, picture.height, shown.height);
    for (let x = 0; x < shown.width; ++x) {
      const [left, right] = span(x, picture.width, shown.width);
      let any = false;
      for (let sy = top; sy < bottom && !any; ++sy) for (let sx = left; sx < right && !any; ++sx) any = lit(sx, sy);
      if (any !== shown.lit[y * shown.width + x]) ++wrong;
    }
  }
  return wrong;
}

test('the canvas is 4:3 and centred, is redrawn on resize, and keeps every line when small',
  async () => {
    const { page, check } = await intro();
    await page.focus('#screen');
    await typeScript(page, '{Enter}1');
    await settled(page, linkFor('{Enter}1'));
    const box = await page.locator('#screen').boundingBox();
    assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `${box.width}x${box.height}`);
    assert.ok(Math.abs(box.x - (800 - box.width) / 2) <= 1, String(box.x));
    const picture = await savedPicture(page);

    await page.setViewportSize({ width: 300, height: 420 });
    await page.waitForFunction(() => document.getElementById('screen').width <= 300);
    assert.equal(await wrongCanvasPixels(page, picture), 0);
    await check();
  });

test('at 1.47 device pixels to the CSS pixel the canvas shows every PC pixel the same size',
  async () => {
    const { page, check } = await intro(linkFor('{Enter}P111222'),
      { viewport: { width: 800, height: 700 }, deviceScaleFactor: 1.47 });
    await settled(page, linkFor('{Enter}P111222'));
    const picture = await savedPicture(page);
    const shown = await canvasPixels(page);
    const [cssWidth, cssHeight] = await page.$eval('#screen',
      (canvas) => [parseFloat(canvas.style.width), parseFloat(canvas.style.height)]);
    // No whole multiple of the page on either side, and the canvas exactly its device pixels.
    assert.ok(shown.width % picture.width !== 0 && shown.height % picture.height !== 0,
      `${shown.width}x${shown.height}`);
    assert.ok(Math.abs(cssWidth * 1.47 - shown.width) < 0.01, String(cssWidth));
    assert.ok(Math.abs(cssHeight * 1.47 - shown.height) < 0.01, String(cssHeight));
    assert.equal(sharpShareMisses(shown, picture), 0);
    // Blended pixels along the edges, not only blocks of the PC's colours.
    const palette = new Set();
    for (let i = 0; i < picture.rgb.length; i += 3) palette.add([...picture.rgb.subarray(i, i + 3)].join());
    let blended = 0;
    for (let i = 0; i < shown.rgba.length; i += 4) blended += !palette.has([...shown.rgba.subarray(i, i + 3)].join());
    assert.ok(blended > 1000, String(blended));
    await check();
  });

test('a page opened small keeps every line from its first picture on', async () => {
  const { page, check } = await intro(linkFor('{Enter}BP112233'), { viewport: { width: 420, height: 330 } });
  await settled(page, linkFor('{Enter}BP112233'));
  assert.equal(await wrongCanvasPixels(page, await savedPicture(page)), 0);
  await check();
});

test('the page loads at most 250 KB, all of it from its own site', async () => {
  const { readdir, stat } = await import('node:fs/promises');
  const files = (await readdir(siteFolder)).sort();
  for (const file of ['index.html', 'page.js', 'veltor.js', 'veltor.wasm', 'movie_recorder.wasm',
    'manifest.webmanifest', 'service_worker.js']) assert.ok(files.includes(file), file);

  const requests = [];
  const opened = await openPage(site);
  opened.page.on('request', (request) => requests.push(request.url()));
  await opened.page.goto(site.origin);
  await waitForState(opened.page, 'waiting');
  await opened.page.evaluate(() => navigator.serviceWorker.ready);
  for (const url of requests) assert.ok(url.startsWith(site.origin), url);
  const loaded = new Set(requests.map((url) => new URL(url).pathname.slice(1) || 'index.html'));
  assert.ok(loaded.has('veltor.wasm') && loaded.has('style.css') && loaded.has('page.js'));
  // The movie's recorder comes only when a movie is saved.
  assert.ok(!loaded.has('movie_recorder.wasm'), [...loaded].join(' '));
  let bytes = 0;
  for (const file of loaded) bytes += (await stat(join(siteFolder, file))).size;
  assert.ok(bytes <= 250 * 1024, `${bytes} bytes: ${[...loaded].join(' ')}`);
  assert.deepEqual(opened.problems, []);
  await opened.context.close();
});

test('a failure to load is one line on the page', async () => {
  const opened = await openPage(site);
  await opened.page.route('**/veltor.wasm', (route) => route.fulfill({ status: 404, body: '' }));
  await opened.page.goto(site.origin);
  assert.equal(await waitForState(opened.page, 'waiting', 'error'), 'error');
  assert.match(await opened.page.textContent('#message-line'), /^VELTOR could not be loaded: /);
  assert.doesNotMatch(await opened.page.textContent('#message-line'), /\n/);
  // The browser's own report of the missing file is the only error.
  assert.ok(opened.problems.every((problem) => /404/.test(problem)), opened.problems.join('\n'));
  await opened.context.close();
});
