// The web page's benchmark (not a test): node page-tests/benchmark.mjs, after ./build.sh web
// --build-only. In headless Chromium: the time from navigation to the intro on screen; over the
// whole movie at 640x350, the interval between pictures and the time to draw each converted page
// on the canvas (the conversion itself is in bench/).
import { linkFor, openPage, startSite, waitForState } from './support/harness.mjs';

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

function line(name, values, unit = 'ms') {
  const f = (v) => v.toFixed(3);
  console.log(`${name.padEnd(34)} median ${f(quantile(values, 0.5))} ${unit}, 95th percentile ` +
    `${f(quantile(values, 0.95))} ${unit}, max ${f(Math.max(...values))} ${unit} (n=${values.length})`);
}

const site = await startSite();
try {
  const starts = [];
  for (let i = 0; i < 7; ++i) {
    const { page, context } = await openPage(site, undefined, { viewport: { width: 660, height: 620 } });
    await page.goto(site.origin);
    await waitForState(page, 'waiting');
    starts.push(await page.evaluate(() => performance.now()));
    await context.close();
  }
  line('navigation to the intro', starts);

  const { page, context, problems } = await openPage(site, linkFor('{Enter}'),
    { viewport: { width: 660, height: 620 } });
  await waitForState(page, 'waiting');
  const canvas = await page.$eval('#screen', (c) => [c.width, c.height]);
  await page.evaluate(() => {
    window.paints = [];
    window.presents = [];
    // Each picture reaches the canvas as a putImageData on the page's work canvas, then a
    // drawImage onto the screen: timed from the one to the other.
    const put = CanvasRenderingContext2D.prototype.putImageData;
    const draw = CanvasRenderingContext2D.prototype.drawImage;
    let start = 0;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      start = performance.now();
      return put.apply(this, args);
    };
    CanvasRenderingContext2D.prototype.drawImage = function (...args) {
      const result = draw.apply(this, args);
      if (this.canvas.id === 'screen') {
        window.paints.push(start);
        window.presents.push(performance.now() - start);
      }
      return result;
    };
  });
  await page.focus('#screen');
  await page.keyboard.press('m');
  await waitForState(page, 'movie');
  await page.waitForFunction(() => document.documentElement.dataset.veltorState === 'waiting', null,
    { timeout: 600000, polling: 100 });
  const paints = await page.evaluate(() => window.paints);
  const intervals = paints.slice(1).map((t, i) => t - paints[i]);
  const seconds = (paints[paints.length - 1] - paints[0]) / 1000;
  line('interval between pictures (movie)', intervals);
  const refresh = quantile(intervals, 0.5);
  const dropped = intervals.filter((v) => v > 1.5 * refresh).length;
  // Where the display is slower than the mode, pictures are left out to keep the mode's time.
  console.log(`movie: ${paints.length} pictures shown in ${seconds.toFixed(1)} s, ` +
    `${dropped} intervals longer than 1.5 display frames`);

  const presents = (await page.evaluate(() => window.presents)).slice(1);
  line(`draw a converted page on ${canvas[0]}x${canvas[1]}`, presents);
  if (problems.length > 0) throw new Error(problems.join('\n'));
  await context.close();
} finally {
  await site.close();
}
