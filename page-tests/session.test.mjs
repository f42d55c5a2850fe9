// The session: keys from anywhere on the page, AltGr's characters, and the way back from every
// key (Undo and Backspace, Stop and Esc during the movie, Start again after Q, another adapter,
// a link pasted into the same tab), each giving the picture of the shortened keys.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { firstDifference, kHangTimeout, linkFor, nativePicture, openPage, savedPicture, startSite,
  state, typeScript, waitForState } from './support/harness.mjs';

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

async function opened(url = '', options = {}) {
  const page = await openPage(site, url, options);
  assert.equal(await waitForState(page.page, 'waiting', 'error', 'ended'), url.endsWith('Q') ? 'ended' : 'waiting');
  return {
    ...page,
    async check() {
      assert.deepEqual(page.problems, []);
      await page.context.close();
    },
  };
}

async function settled(page, script) {
  await page.waitForFunction((link) => location.hash === link, linkFor(script), { timeout: kHangTimeout });
  await waitForState(page, 'waiting');
}

async function samePicture(page, script, options = []) {
  assert.equal(firstDifference(await savedPicture(page), await nativePicture(script, options)), null);
}

test('keys typed after a click anywhere reach the program', async () => {
  const { page, check } = await opened();
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site.origin });
  let script = '';
  const clicks = [
    ['Copy link', () => page.click('#copy-link')],
    ['the keypad toggle', () => page.click('#keypad-toggle')],
    ['a keypad key', async () => { await page.click('#keypad button:text-is("P")'); script += 'P'; }],
    ['the black margin', () => page.mouse.click(3, 3)],
    ['the line under the picture', () => page.click('#view-line')],
  ];
  for (const [, click] of clicks) {
    await click();
    await page.keyboard.press('Enter');
    await page.keyboard.press('1');
    script += '{Enter}1';
    await settled(page, script);
  }
  await samePicture(page, script);
  await check();
});

test('the adapter menu keeps its keys', async () => {
  const { page, check } = await opened(linkFor('{Enter}1'));
  await page.focus('#adapter');
  await page.keyboard.press('ArrowDown');
  // The menu took the key: the session did not.
  assert.equal(await page.evaluate(() => location.hash), linkFor('{Enter}1'));
  await check();
});

test('AltGr (Ctrl and Alt with AltGraph, as Windows reports it) types its character', async () => {
  const { page, check } = await opened(linkFor('{Enter}'));
  // '[' on a German keyboard is AltGr+8; the page must take it as '[', a turn, not as Ctrl+Alt.
  await page.evaluate(() => {
    const event = new KeyboardEvent('keydown', { key: '[', code: 'Digit8', ctrlKey: true, altKey: true,
      bubbles: true, cancelable: true });
    Object.defineProperty(event, 'getModifierState', { value: (name) => name === 'AltGraph' || name === 'Control' || name === 'Alt' });
    document.body.dispatchEvent(event);
  });
  await settled(page, '{Enter}[');
  await samePicture(page, '{Enter}[');
  await check();
});

describe('a way back from every key', () => {
  for (const how of ['the Undo button', 'Backspace']) {
    test(`${how} goes back one key at a time, to the intro`, async () => {
      const script = '{Enter}12P{Right}Z';
      const { page, check } = await opened(linkFor(script));
      const back = () => (how === 'Backspace' ? page.keyboard.press('Backspace') : page.click('#undo'));
      for (const shorter of ['{Enter}12P{Right}', '{Enter}12P', '{Enter}12']) {
        await back();
        await settled(page, shorter);
        await samePicture(page, shorter);
      }
      await back();
      await back();
      await back();
      await page.waitForFunction(() => location.hash === '');
      await waitForState(page, 'waiting');
      assert.match(await page.textContent('#text'), /Hit Return to start\.$/);
      assert.match(await page.textContent('#view-line'), /intro/);
      // At the intro there is nothing to undo, and keys go on from there.
      await back();
      await page.keyboard.press('4');
      await settled(page, '4');
      await samePicture(page, '4');
      await check();
    });
  }

  for (const how of ['the Stop button', 'Esc']) {
    test(`${how} during the movie gives the picture from before M at once`, async () => {
      const { page, check } = await opened(linkFor('{Enter}12'));
      await page.keyboard.press('m');
      await waitForState(page, 'movie');
      assert.match(await page.textContent('#view-line'), /movie plays/);
      // Keys typed during the movie are dropped with it.
      await page.keyboard.press('3');
      await page.waitForTimeout(300);
      if (how === 'Esc') await page.keyboard.press('Escape');
      else await page.click('#stop');
      await settled(page, '{Enter}12');
      await samePicture(page, '{Enter}12');
      assert.equal(await page.isVisible('#stop'), false);
      await check();
    });
  }

  test('the movie\'s end is announced, and the keys typed during it stay', async () => {
    const { page, check } = await opened(linkFor('{Enter}'), { viewport: { width: 400, height: 400 } });
    await page.keyboard.press('m');
    await waitForState(page, 'movie');
    await page.keyboard.press('3');
    await settled(page, '{Enter}m3');
    assert.match(await page.textContent('#view-line'), /The movie has ended/);
    await check();
  });

  test('Start again after Q gives the picture from before Q', async () => {
    const { page, check } = await opened(linkFor('{Enter}P4Q'));
    assert.equal(await state(page), 'ended');
    await page.click('#start-again');
    await settled(page, '{Enter}P4');
    await samePicture(page, '{Enter}P4');
    await check();
  });

  test('another adapter keeps the keys and the video memory', async () => {
    const { page, check } = await opened('?adapter=ega&video-memory=128' + linkFor('{Enter}B12'));
    await page.selectOption('#adapter', 'cga');
    await page.waitForFunction(() => location.search === '?adapter=cga&video-memory=128');
    await settled(page, '{Enter}B12');
    await samePicture(page, '{Enter}B12', ['--adapter=cga', '--video-memory=128']);
    await check();
  });

  test('a link pasted into the address bar of the same tab is replayed', async () => {
    const { page, check } = await opened(linkFor('{Enter}1'));
    await page.evaluate((link) => { location.hash = link; }, linkFor('{Enter}PZ5'));
    await settled(page, '{Enter}PZ5');
    await samePicture(page, '{Enter}PZ5');
    await check();
  });
});

test('a session longer than a link can hold says so, and the page reads every link it makes', async () => {
  // A link just under the 64 KB a link may hold (';' is three characters in it), then more keys.
  const start = '{Enter}' + ';'.repeat(21840);
  assert.ok(linkFor(start).length < 6 + 64 * 1024);
  const { page, check } = await opened(linkFor(start));
  for (let i = 0; i < 4; ++i) await page.keyboard.press(';');
  await page.waitForFunction(() => document.getElementById('status').textContent !== '');
  assert.match(await page.textContent('#status'), /too long to share/);
  const hash = await page.evaluate(() => location.hash);
  // No link over the limit: the address bar keeps none that the page would refuse.
  assert.ok(hash.length <= 6 + 64 * 1024, String(hash.length));
  await check();
});

test('a run the page leaves behind is freed: after many undos one program lives', async () => {
  const { page, context, problems } = await openPage(site);
  await context.addInitScript(() => {
    window.livePrograms = 0;
    const freed = new FinalizationRegistry(() => { --window.livePrograms; });
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = async (...args) => {
      const result = await instantiate.apply(WebAssembly, args);
      ++window.livePrograms;
      freed.register(result.instance ?? result, 0);
      return result;
    };
  });
  const script = '{Enter}' + '12'.repeat(15);
  await page.goto(site.origin + linkFor(script));
  await waitForState(page, 'waiting');
  const cdp = await context.newCDPSession(page);
  for (let i = 1; i <= 30; ++i) {
    await page.keyboard.press('Backspace');
    await settled(page, script.slice(0, script.length - i));
  }
  let live = Infinity;
  for (let tries = 0; tries < 20 && live > 1; ++tries) {
    await cdp.send('HeapProfiler.collectGarbage');
    await page.waitForTimeout(100);
    live = await page.evaluate(() => window.livePrograms);
  }
  assert.equal(live, 1);
  assert.deepEqual(problems, []);
  await context.close();
});
