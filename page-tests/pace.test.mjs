// The movie's pace on displays of every rate: the page's animation frames come from a clock of
// the test's own at 60, 90, 120 or 144 Hz, as fast as the page asks for them, and the movie must
// take the mode's time (its pictures at the emulated monitor's refresh) within 2%, showing no more
// pictures than the display has frames.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { firstDifference, kHangTimeout, linkFor, nativePicture, openPage, savedPicture, startSite,
  waitForState } from './support/harness.mjs';

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

// The movie: 1969 steps, each a picture, and the picture after it.
const kMoviePictures = 1970;
// The monitor's refresh in the mode each adapter's program sets.
const kModes = [
  ['mcga', 70, [60, 90, 120, 144]], ['vga', 70, [60]], ['vga&video-memory=512', 60, [144]],
  ['hercules', 50, [60]],
];

// Replaces the page's animation frames by a display of `hz` whose time passes only as frames are
// asked for; records the time of each state and counts the pictures drawn.
function fakeDisplay(hz) {
  let now = 0;
  let waiting = [];
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    now += 1000 / hz;
    const callbacks = waiting;
    waiting = [];
    for (const callback of callbacks) callback(now);
  };
  window.requestAnimationFrame = (callback) => {
    if (waiting.length === 0) channel.port2.postMessage(0);
    waiting.push(callback);
    return waiting.length;
  };
  window.displayFrames = () => now * hz / 1000;
  window.states = [];
  window.pictures = 0;
  const drawImage = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function (...args) {
    if (this.canvas.id === 'screen') ++window.pictures;
    return drawImage.apply(this, args);
  };
  document.addEventListener('DOMContentLoaded', () => {
    new MutationObserver(() => {
      window.states.push([document.documentElement.dataset.veltorState, now, window.pictures]);
    }).observe(document.documentElement, { attributes: true, attributeFilter: ['data-veltor-state'] });
  });
}

describe('the movie takes the mode\'s time on any display', () => {
  for (const [adapter, modeHz, displays] of kModes) {
    for (const displayHz of displays) {
      test(`${adapter} (${modeHz} Hz) on a ${displayHz} Hz display`, async () => {
        const { page, context, problems } = await openPage(site, undefined,
          { viewport: { width: 400, height: 400 } });
        await context.addInitScript(fakeDisplay, displayHz);
        await page.goto(site.origin + `?adapter=${adapter}` + linkFor('{Enter}'));
        await waitForState(page, 'waiting');
        await page.keyboard.press('m');
        await waitForState(page, 'movie');
        await page.waitForFunction(() => document.documentElement.dataset.veltorState === 'waiting',
          null, { timeout: kHangTimeout * 3, polling: 100 });
        const { states, frames } = await page.evaluate(() => ({ states: window.states, frames: window.displayFrames() }));
        // From the first picture after M (the state 'running') to the wait after the movie.
        const start = states.findLastIndex(([name]) => name === 'running');
        const end = states.findLastIndex(([name]) => name === 'waiting');
        const [, startTime, startPictures] = states[start];
        const [, endTime, endPictures] = states[end];
        const seconds = (endTime - startTime) / 1000;
        const expected = kMoviePictures / modeHz;
        assert.ok(Math.abs(seconds - expected) / expected < 0.02,
          `${seconds.toFixed(2)} s, not ${expected.toFixed(2)} s`);
        const shown = endPictures - startPictures;
        const displayFrames = (endTime - startTime) * displayHz / 1000;
        // The picture before the wait for a key is drawn again, and so may be the first and one
        // after a change of the layout.
        assert.ok(shown <= displayFrames + 3, `${shown} pictures in ${displayFrames} frames`);
        assert.ok(shown >= Math.min(displayFrames, kMoviePictures) * 0.95, `only ${shown} pictures shown`);
        assert.ok(frames > 0);
        assert.equal(firstDifference(await savedPicture(page),
          await nativePicture('{Enter}m', [...new URLSearchParams('adapter=' + adapter)]
            .map(([name, value]) => `--${name}=${value}`))), null);
        assert.deepEqual(problems, []);
        await context.close();
      });
    }
  }
});
