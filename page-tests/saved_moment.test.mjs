// Saving during the movie: "Save picture" and "Save as SVG" chosen at one moment keep the same
// picture, the one on the page then (the SVG drawn by the browser lies on the PNG's lines).
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, test } from 'node:test';

import { kHangTimeout, linkFor, openPage, startSite, waitForState } from './support/harness.mjs';

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

// For each of the two pictures, the share of its lit pixels that have a lit pixel of the other
// within two pixels.
function sharedLines(page, png, svg) {
  return page.evaluate(async ([pngData, svgData]) => {
    const image = async (url) => {
      const loaded = new Image();
      loaded.src = url;
      await loaded.decode();
      return loaded;
    };
    const picture = await image('data:image/png;base64,' + pngData);
    const drawing = await image('data:image/svg+xml;base64,' + svgData);
    const [width, height] = [picture.width, picture.height];
    const lit = (source) => {
      const canvas = Object.assign(document.createElement('canvas'), { width, height });
      const context = canvas.getContext('2d');
      context.fillRect(0, 0, width, height);
      context.drawImage(source, 0, 0, width, height);
      const { data } = context.getImageData(0, 0, width, height);
      return Uint8Array.from({ length: width * height }, (_, p) =>
        data[4 * p] + data[4 * p + 1] + data[4 * p + 2] > 60 ? 1 : 0);
    };
    const near = (mask, p) => {
      const [x, y] = [p % width, Math.floor(p / width)];
      for (let dy = -2; dy <= 2; ++dy) {
        for (let dx = -2; dx <= 2; ++dx) {
          const [u, v] = [x + dx, y + dy];
          if (u >= 0 && v >= 0 && u < width && v < height && mask[v * width + u]) return true;
        }
      }
      return false;
    };
    const share = (mask, other) => {
      let count = 0;
      let matched = 0;
      mask.forEach((on, p) => {
        if (!on) return;
        ++count;
        if (near(other, p)) ++matched;
      });
      return matched / count;
    };
    const [a, b] = [lit(picture), lit(drawing)];
    return [share(a, b), share(b, a)];
  }, [png.toString('base64'), svg.toString('base64')]);
}

test('the PNG and the SVG saved during the movie are of the same moment', async () => {
  const { page, context, problems } = await openPage(site, linkFor('{Enter}P'));
  await waitForState(page, 'waiting');
  await page.keyboard.press('m');
  await waitForState(page, 'movie');
  // Well into the movie, away from the picture before it and the one after it.
  await page.waitForTimeout(3000);
  const downloads = [];
  page.on('download', (download) => downloads.push(download));
  await page.evaluate(() => {
    document.getElementById('save-picture').click();
    document.getElementById('save-svg').click();
  });
  await page.waitForFunction(() => !/^The SVG/.test(document.getElementById('status').textContent));
  const deadline = Date.now() + kHangTimeout;
  while (downloads.length < 2 && Date.now() < deadline) await page.waitForTimeout(50);
  const files = {};
  for (const download of downloads) files[download.suggestedFilename()] = await readFile(await download.path());
  assert.deepEqual(Object.keys(files).sort(), ['veltor.png', 'veltor.svg']);
  assert.equal(await waitForState(page, 'movie', 'waiting'), 'movie');
  const [pictureOnDrawing, drawingOnPicture] = await sharedLines(page, files['veltor.png'], files['veltor.svg']);
  assert.ok(pictureOnDrawing > 0.95 && drawingOnPicture > 0.95, `${pictureOnDrawing} ${drawingOnPicture}`);
  assert.deepEqual(problems, []);
  await context.close();
});
