// Makes the README's screenshot of the page in Chromium: node page-tests/screenshot.mjs [PNG]
// (docs/web.png by default), after ./build.sh web --build-only.
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { linkFor, openPage, startSite, waitForState } from './support/harness.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const output = process.argv[2] || join(here, '..', 'docs', 'web.png');

const site = await startSite();
try {
  const { page, problems } = await openPage(site, undefined, { viewport: { width: 960, height: 800 } });
  await page.goto(site.origin + linkFor('{Enter}P112233'));
  await waitForState(page, 'waiting');
  await page.click('#keypad-toggle');
  await page.focus('#screen');
  await page.screenshot({ path: output });
  if (problems.length > 0) throw new Error(problems.join('\n'));
  console.log('wrote ' + output);
} finally {
  await site.close();
}
