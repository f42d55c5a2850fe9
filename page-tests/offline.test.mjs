// The page as an app: installable from Chromium (its manifest, icons and offline worker), it
// reloads with any adapter and link while the server is down, and a new version of the site
// replaces the old one's cache.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { appendFile, cp, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { after, before, test } from 'node:test';

import { chromium } from 'playwright-core';

import { serve } from './serve.mjs';
import { firstDifference, kHangTimeout, linkFor, nativePicture, savedPicture, siteFolder,
  waitForState } from './support/harness.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const versionScript = join(here, '..', 'src', 'frontends', 'web', 'site_version.cmake');
const workerTemplate = join(here, '..', 'src', 'frontends', 'web', 'service_worker.js.in');

let folder;
let profile;
before(async () => {
  folder = await mkdtemp(join(tmpdir(), 'veltor-site-'));
  await cp(siteFolder, folder, { recursive: true });
  profile = await mkdtemp(join(tmpdir(), 'veltor-profile-'));
});
after(async () => {
  await rm(folder, { recursive: true, force: true });
  await rm(profile, { recursive: true, force: true });
});

// The offline worker's list of files, as the build wrote it.
async function workerFiles() {
  const text = await readFile(join(folder, 'service_worker.js'), 'utf8');
  return JSON.parse('[' + text.match(/kFiles = \[(.*)\];/)[1].replace(/'/g, '"') + ']').slice(1);
}

test('installable, offline with any query and link, and a new version replaces the old cache', async () => {
  let server = await serve(folder);
  const port = server.address().port;
  const origin = `http://127.0.0.1:${port}/`;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.VELTOR_CHROMIUM || '/usr/bin/chromium', headless: true,
    viewport: { width: 800, height: 700 }, acceptDownloads: true,
  });
  const problems = [];
  try {
    const page = context.pages()[0] || await context.newPage();
    page.on('pageerror', (error) => problems.push(error.message));
    await page.goto(origin + linkFor('{Enter}1'));
    await waitForState(page, 'waiting');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await waitForState(page, 'waiting');
    assert.equal(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)), true);

    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = JSON.parse(await readFile(join(folder, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'standalone');
    assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512'));
    // The worker keeps every file of the site.
    const kept = await workerFiles();
    for (const file of ['index.html', 'page.js', 'veltor.wasm', 'movie_recorder.wasm', 'icons/icon-192.png']) {
      assert.ok(kept.includes(file), file);
    }

    // The server goes down: the page still opens, with another adapter and other keys.
    await new Promise((done) => server.close(done));
    server = null;
    await page.goto(origin + '?adapter=cga' + linkFor('{Enter}P2'));
    assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
    assert.equal(firstDifference(await savedPicture(page), await nativePicture('{Enter}P2', ['--adapter=cga'])), null);
    await page.reload();
    assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');

    // A new version of the site: its worker takes over and its cache is the only one.
    const before = await page.evaluate(() => caches.keys());
    assert.equal(before.length, 1);
    await appendFile(join(folder, 'style.css'), '\n/* a new version */\n');
    await promisify(execFile)('cmake', [`-DSITE_DIR=${folder}`, `-DFILES=${kept.join(',')}`,
      `-DTEMPLATE=${workerTemplate}`, '-P', versionScript]);
    server = await serve(folder, port);
    await page.goto(origin);
    await waitForState(page, 'waiting');
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    const started = Date.now();
    let names = before;
    while (!(names.length === 1 && names[0] !== before[0]) && Date.now() - started < kHangTimeout) {
      await page.waitForTimeout(100);
      names = await page.evaluate(() => caches.keys());
    }
    assert.equal(names.length, 1);
    assert.notEqual(names[0], before[0]);
    const cachedStyle = await page.evaluate(async () => {
      const [name] = await caches.keys();
      return (await (await caches.open(name)).match('style.css')).text();
    });
    assert.match(cachedStyle, /a new version/);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    if (server) await new Promise((done) => server.close(done));
  }
});
