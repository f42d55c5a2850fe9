// "Save movie as GIF": the session so far, byte for byte what `veltor --keys=LINK --gif=FILE`
// writes, recorded in a worker while the page goes on answering.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, test } from 'node:test';

import { chooseSaveItem, kHangTimeout, linkFor, nativeBinary, openPage, startSite, waitForState } from './support/harness.mjs';

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

async function nativeGif(script, options) {
  const folder = await mkdtemp(join(tmpdir(), 'veltor-gif-'));
  try {
    await promisify(execFile)(nativeBinary, [...options, '--keys=' + script, '--gif=' + join(folder, 'veltor.gif')]);
    return await readFile(join(folder, 'veltor.gif'));
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

async function savedGif(page) {
  const [download] = await Promise.all([
    page.waitForEvent('download', { timeout: kHangTimeout }),
    chooseSaveItem(page, 'save-movie'),
  ]);
  assert.equal(download.suggestedFilename(), 'veltor.gif');
  return readFile(await download.path());
}

const kCases = [
  ['the intro alone', '', ''],
  ['a few keys in perspective, binocular', '?adapter=ega', '{Enter}P12B3'],
  ['the movie', '?adapter=cga', '{Enter}4M'],
  ['the end of a run', '?adapter=hercules', '{Enter}12Q'],
  ['the binocular pair side by side from midway', '?binocular=cross-eyed', '{Enter}12PB3'],
];

for (const [name, query, script] of kCases) {
  test(`${name}: the GIF is the command line's`, async () => {
    const { page, context, problems } = await openPage(site, query + linkFor(script));
    await waitForState(page, 'waiting', 'ended');
    const gif = await savedGif(page);
    const options = [...new URLSearchParams(query)].map(([key, value]) => `--${key}=${value}`);
    const native = await nativeGif(script, options);
    assert.ok(gif.length > 100);
    assert.equal(gif.compare(native), 0, `${gif.length} bytes against ${native.length}`);
    assert.match(await page.textContent('#status'), /Movie saved/);
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test('keys typed since the link are in the movie, and the page answers while it is recorded', async () => {
  const { page, context, problems } = await openPage(site, linkFor('{Enter}' + 'M'.repeat(3)));
  await waitForState(page, 'waiting');
  await page.keyboard.press('1');
  await page.waitForFunction(() => location.hash.endsWith('1'));
  await waitForState(page, 'waiting');
  const saving = savedGif(page);
  // The progress shows, and the page takes keys meanwhile.
  await page.waitForFunction(() => /Recording the movie: \d+%/.test(document.getElementById('status').textContent),
    null, { timeout: kHangTimeout, polling: 10 });
  await page.keyboard.press('2');
  await page.waitForFunction(() => location.hash.endsWith('12'));
  const gif = await saving;
  assert.equal(gif.compare(await nativeGif('{Enter}MMM1', [])), 0);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the progress of the recording is the share of the movie recorded', async () => {
  const { page, context, problems } = await openPage(site, linkFor('{Enter}M'));
  await waitForState(page, 'waiting');
  await page.evaluate(() => {
    window.shares = [];
    new MutationObserver(() => {
      const found = /Recording the movie: (\d+)%/.exec(document.getElementById('status').textContent);
      if (found) window.shares.push(Number(found[1]));
    }).observe(document.getElementById('status'), { childList: true, characterData: true, subtree: true });
  });
  await savedGif(page);
  const shares = await page.evaluate(() => window.shares);
  // It rises through the movie's pictures, not to the whole at the movie's key.
  assert.deepEqual(shares, [...shares].sort((a, b) => a - b));
  assert.ok(shares.filter((share) => share > 5 && share < 95).length >= 3, shares.join(' '));
  assert.deepEqual(problems, []);
  await context.close();
});
