// The page's pictures are the program's: a link's saved picture equals, pixel for pixel, the
// native `veltor --keys=... --png` of the same keys on the same adapter, and the same keys typed
// on the page's keyboard give the same picture as the link.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
  firstDifference, fragment, linkFor, nativePicture, openPage, savedPicture, startSite, typeScript,
  waitForState,
} from './support/harness.mjs';

const kScripts = {
  flat: '{Enter}1122336',
  perspective: '{Enter}P12{Up}45',
  binocular: 'B3P{Enter}6',
  'body turns': "{Enter}7890-=JKL;'[",
  zoom: '{Enter}ZZZ1UU2',
  movie: '{Enter}4M',
};
const kAdapters = [
  ['vga', ''], ['ega', '?adapter=ega'], ['cga', '?adapter=cga'], ['mcga', '?adapter=mcga'],
  ['hercules', '?adapter=hercules'], ['mono', '?adapter=mono'], ['olivetti', '?adapter=olivetti'],
  ['vga with 64 KB', '?adapter=vga&video-memory=64'],
];

function nativeOptions(query) {
  return [...new URLSearchParams(query)].map(([name, value]) => `--${name}=${value}`);
}

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

describe('a link saves the picture the program writes', () => {
  for (const [adapter, query] of kAdapters) {
    for (const [name, script] of Object.entries(kScripts)) {
      // The movie on two adapters is enough: it is the same frames as any other keys.
      if (name === 'movie' && !['vga', 'cga'].includes(adapter)) continue;
      test(`${name} on ${adapter}`, async () => {
        const { page, context, problems } = await openPage(site, query + linkFor(script));
        assert.equal(await waitForState(page, 'waiting', 'error'), 'waiting');
        const saved = await savedPicture(page);
        assert.equal(saved.name, 'veltor.png');
        const native = await nativePicture(script, nativeOptions(query));
        assert.equal(firstDifference(saved, native), null);
        assert.deepEqual(problems, []);
        await context.close();
      });
    }
  }
});

describe('keys typed on the page give the picture of the link', () => {
  for (const name of ['perspective', 'body turns', 'zoom']) {
    test(name, async () => {
      const script = kScripts[name];
      const typed = await openPage(site, '?adapter=ega');
      await waitForState(typed.page, 'waiting');
      await typed.page.focus('#screen');
      await typeScript(typed.page, script);
      await typed.page.waitForFunction((link) => location.hash === link, linkFor(script));
      await waitForState(typed.page, 'waiting');
      const fromKeys = await savedPicture(typed.page);

      const linked = await openPage(site, '?adapter=ega' + (await fragment(typed.page)));
      await waitForState(linked.page, 'waiting');
      assert.equal(firstDifference(fromKeys, await savedPicture(linked.page)), null);
      assert.equal(firstDifference(fromKeys, await nativePicture(script, ['--adapter=ega'])), null);
      assert.deepEqual([...typed.problems, ...linked.problems], []);
      await typed.context.close();
      await linked.context.close();
    });
  }
});
