// An object file opened on the page, chosen with "Open a file…" or dropped on the picture: the
// program's own reader reads it, the pictures and the SVG are those of --object=FILE for the same
// keys, the link leaves the object out and the page says so; a bad file is the command line's
// one line, and the session goes on as it was.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';

import {
  chooseSaveItem, decodePng, firstDifference, kHangTimeout, linkFor, nativeBinary, openMenuOf, openPage,
  savedPicture, startSite, waitForState,
} from './support/harness.mjs';

let site;
let folder;
before(async () => {
  site = await startSite();
  folder = await mkdtemp(join(tmpdir(), 'veltor-object-file-'));
});
after(async () => {
  await site.close();
  await rm(folder, { recursive: true, force: true });
});

const kKeys = '{Enter}12PB';

// The tesseract typed by hand: vertex n is -1 in coordinate i where bit i of n is set.
const kTesseract = `4OFF
# The tesseract: (+-1, +-1, +-1, +-1).
16 24 32 0
${Array.from({ length: 16 }, (_, n) => [0, 1, 2, 3].map((i) => (n >> i & 1 ? -1 : 1)).join(' '))
    .join('\n')}
4 0 1 3 2
4 4 5 7 6
4 8 9 11 10
4 12 13 15 14
4 0 1 5 4
4 2 3 7 6
4 8 9 13 12
4 10 11 15 14
4 0 1 9 8
4 2 3 11 10
4 4 5 13 12
4 6 7 15 14
4 0 2 6 4
4 1 3 7 5
4 8 10 14 12
4 9 11 15 13
4 0 2 10 8
4 1 3 11 9
4 4 6 14 12
4 5 7 15 13
4 0 4 12 8
4 1 5 13 9
4 2 6 14 10
4 3 7 15 11
`;

// The native program run in the folder of the files, on `options`: its output file's bytes, or
// its one line about a fault.
async function native(options, output = null) {
  try {
    await promisify(execFile)(nativeBinary, output ? [...options, output] : options,
      { cwd: folder, encoding: 'latin1', maxBuffer: 1 << 24 });
  } catch (failure) {
    return { error: failure.stderr.trim().replace(/^veltor: /, '') };
  }
  return { bytes: output ? await readFile(join(folder, output.replace(/^--\w+=/, ''))) : null };
}

async function nativePng(keys, file) {
  const { bytes, error } = await native([`--object=${file}`, '--keys=' + keys], '--png=veltor.png');
  assert.equal(error, undefined);
  return decodePng(bytes);
}

async function waitForLink(page, script) {
  await page.waitForFunction((wanted) => location.hash === wanted, linkFor(script),
    { timeout: kHangTimeout });
  await waitForState(page, 'waiting');
}

async function openWithButton(page, name, text) {
  await openMenuOf(page, 'open-file');
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#open-file')]);
  await chooser.setFiles({ name, mimeType: 'text/plain', buffer: Buffer.from(text) });
}

const kNotCarried = /^The object is tesseract\.off's\. This session's link cannot carry the file/;

test('a file opened shows the pictures and the SVG of --object=FILE, the link without it',
  async () => {
    await writeFile(join(folder, 'tesseract.off'), kTesseract);
    const { page, context, problems } = await openPage(site, '?object=24-cell' + linkFor(kKeys));
    await waitForLink(page, kKeys);
    await openWithButton(page, 'tesseract.off', kTesseract);
    await page.waitForFunction((pattern) => new RegExp(pattern).test(
      document.getElementById('status').textContent), kNotCarried.source, { timeout: kHangTimeout });
    await waitForLink(page, kKeys);
    assert.equal(await page.evaluate(() => location.search), '');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.equal(await page.$eval('#object', (select) => select.selectedOptions[0].textContent),
      'tesseract.off');
    assert.equal(firstDifference(await savedPicture(page), await nativePng(kKeys, 'tesseract.off')),
      null);
    // Typed on: the same object turned further; its SVG is the command line's.
    await page.focus('#screen');
    await page.keyboard.press('3');
    await waitForLink(page, kKeys + '3');
    assert.equal(firstDifference(await savedPicture(page),
      await nativePng(kKeys + '3', 'tesseract.off')), null);
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: kHangTimeout }),
      chooseSaveItem(page, 'save-svg')]);
    const svg = await readFile(await download.path());
    const wanted = await native(['--object=tesseract.off', '--keys=' + kKeys + '3'], '--svg=veltor.svg');
    assert.ok(svg.equals(wanted.bytes), 'the SVG differs from --svg');
    // A built-in object chosen again puts the object back in the link.
    await openMenuOf(page, 'object');
    await page.selectOption('#object', '600-cell');
    await waitForLink(page, kKeys + '3');
    assert.equal(await page.evaluate(() => location.search), '?object=600-cell');
    assert.equal(await page.$$eval('#object option', (options) =>
      options.some((option) => option.textContent === 'tesseract.off')), false);
    assert.deepEqual(problems, []);
    await context.close();
  });

test('a file dropped on the picture is opened', async () => {
  await writeFile(join(folder, 'tesseract.off'), kTesseract);
  const { page, context, problems } = await openPage(site, linkFor(kKeys));
  await waitForLink(page, kKeys);
  await page.evaluate((text) => {
    const files = new DataTransfer();
    files.items.add(new File([text], 'tesseract.off'));
    const screen = document.getElementById('screen');
    for (const type of ['dragover', 'drop']) {
      screen.dispatchEvent(new DragEvent(type, { dataTransfer: files, bubbles: true, cancelable: true }));
    }
  }, kTesseract);
  await page.waitForFunction((pattern) => new RegExp(pattern).test(
    document.getElementById('status').textContent), kNotCarried.source, { timeout: kHangTimeout });
  await waitForLink(page, kKeys);
  assert.equal(firstDifference(await savedPicture(page), await nativePng(kKeys, 'tesseract.off')),
    null);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a bad file is the command line\'s one line, and the session goes on as it was', async () => {
  const { page, context, problems } = await openPage(site, '?object=5-cell' + linkFor(kKeys));
  await waitForLink(page, kKeys);
  const before = await savedPicture(page);
  const cases = [
    kTesseract.replace('4 0 1 3 2', '4 0 1 3 16'),
    kTesseract.replace('-1 -1 -1 -1', '-1 -1 nan -1'),
    'v 1 0 0 0\nv 1 0 0 0\ne 1 2\n',
    'v 1 0 0 0\ne 1 2\n',
  ];
  for (const text of cases) {
    await writeFile(join(folder, 'bad.off'), text);
    const { error } = await native(['--object=bad.off', '--keys=q', '--png=bad.png']);
    assert.match(error, /^bad\.off:/);
    await openWithButton(page, 'bad.off', text);
    await page.waitForFunction((line) => document.getElementById('status').textContent === line,
      error, { timeout: kHangTimeout });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.equal(await page.evaluate(() => location.search + location.hash),
      '?object=5-cell' + linkFor(kKeys));
    assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
  }
  assert.equal(firstDifference(await savedPicture(page), before), null);
  assert.deepEqual(problems, []);
  await context.close();
});
