// The web build in headless Chromium (software GL): the title's first frame from navigation, cold
// and from the service worker; the bytes fetched before the title and in all; .wasm + .js gzipped;
// the soaped wash and its scene changes at a device's pace (each frame drawn, one an animation
// frame): frames a second, the game's frame times, the longest frame of each change; the wasm heap.
// Usage: node bench/web_bench.mjs SITE SCRIPT (the chain's lap from tests/web/chain_script.py).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve, launch, until } from '../tests/web/harness.mjs';

const [site, scriptFile] = process.argv.slice(2);
const reps = Number(process.env.WEB_BENCH_REPS || 3);
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
const f1 = (x) => x.toFixed(1);

// The lap as far as the wash's end: its soaping is the busiest drawing of the farm.
const lap = fs.readFileSync(scriptFile, 'utf8').split('\n');
const washEnd = lap.findIndex((l) => /expect scene VeternaityScene/.test(l));
const washScript = lap.slice(0, washEnd + 1).join('\n') + '\n';

const server = await serve(site);
const browser = await launch();
const out = [];
try {
  const cold = [], warm = [], before = [], all = [];
  for (let i = 0; i < reps; ++i) {
    const context = await browser.newContext({ viewport: { width: 960, height: 640 } });
    let page = await context.newPage();
    await page.goto(server.url);
    await until(page, () => window.vellomarFirstFrame !== null);
    await until(page, () => window.vellomarAssetsDone, null, 60000);
    const r = await page.evaluate(() => {
      const t = window.vellomarFirstFrame;
      const nav = performance.getEntriesByType('navigation')[0];
      const res = performance.getEntriesByType('resource');
      const size = (e) => e.encodedBodySize || e.transferSize || 0;
      return {
        first: t,
        before: size(nav) + res.filter((e) => e.responseEnd <= t).reduce((n, e) => n + size(e), 0),
        all: size(nav) + res.reduce((n, e) => n + size(e), 0),
      };
    });
    cold.push(r.first);
    before.push(r.before);
    all.push(r.all);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await until(page, () => navigator.serviceWorker.controller !== null, null, 60000);
    await page.close();
    page = await context.newPage();
    await page.goto(server.url);
    await until(page, () => window.vellomarFirstFrame !== null);
    warm.push(await page.evaluate(() => window.vellomarFirstFrame));
    await context.close();
  }
  const gz = ['vellomar.wasm', 'vellomar.js'].map((f) => zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length);
  out.push(`| title's first frame from navigation, cold (median of ${reps}) | ${f1(median(cold))} ms |`);
  out.push(`| title's first frame from the service worker (median of ${reps}) | ${f1(median(warm))} ms |`);
  out.push(`| bytes fetched before the title | ${(median(before) / 1e6).toFixed(2)} MB |`);
  out.push(`| bytes fetched in all | ${(median(all) / 1e6).toFixed(2)} MB |`);
  out.push(`| .wasm + .js gzipped | ${((gz[0] + gz[1]) / 1024).toFixed(0)} KB (${(gz[0] / 1024).toFixed(0)} + ${(gz[1] / 1024).toFixed(0)}) |`);

  // The wash at a device's pace.
  const context = await browser.newContext({ viewport: { width: 960, height: 640 } });
  const page = await context.newPage();
  await page.route('**/bench/wash.txt', (r) => r.fulfill({ body: washScript }));
  await page.goto(server.url + 'index.html?script=bench/wash.txt&size=960x640&pace=1');
  await page.waitForFunction(() => window.vellomarExit !== null, null, { timeout: 600000, polling: 500 });
  const run = await page.evaluate(() => ({
    exit: window.vellomarExit,
    frames: window.vellomarFrames,
    trace: window.vellomarTrace.map((l) => JSON.parse(l)),
    heap: Module.HEAP8.length,
  }));
  await context.close();
  if (run.exit !== 0) throw new Error('the wash script ended with ' + run.exit);
  const at = (ev, name) => (run.trace.find((e) => e.ev === ev && e.name === name) || {}).frame;
  // Soaping: from the wash's start to the vet's request, only the frames played one a tick.
  const w0 = at('entered', 'WashScene'), w1 = at('scene', 'VeternaityScene');
  const wash = run.frames.filter(([f]) => f > w0 && f < w1);
  const work = wash.map(([, ms]) => ms);
  const gaps = wash.slice(1).map(([f, , t], i) => (f === wash[i][0] + 1 ? t - wash[i][2] : null)).filter((x) => x !== null);
  out.push(`| wash played through (soaping included), frames a second | ${f1(1000 / median(gaps))} |`);
  out.push(`| wash, interval between animation frames: median, 99th percentile | ${f1(median(gaps))} ms, ${f1(pct(gaps, 0.99))} ms |`);
  out.push(`| wash, the game's own work a frame: median, 99th percentile, longest | ${f1(median(work))} ms, ${f1(pct(work, 0.99))} ms, ${f1(Math.max(...work))} ms |`);
  const changes = [];
  for (const s of run.trace.filter((e) => e.ev === 'scene')) {
    const end = run.trace.find((e) => e.ev === 'entered' && e.name === s.name && e.frame >= s.frame);
    if (!end) continue;
    const ms = run.frames.filter(([f]) => f >= s.frame && f <= end.frame).map(([, m]) => m);
    if (ms.length) changes.push(`${s.name} ${f1(Math.max(...ms))}`);
  }
  out.push(`| longest frame of each scene change (ms) | ${changes.join(', ')} |`);
  out.push(`| wasm heap at the end (it only grows: its peak) | ${(run.heap / 1048576).toFixed(0)} MB |`);
} finally {
  await browser.close();
  await server.stop();
}
console.log('| web build, headless Chromium, software GL | |\n|---|---|\n' + out.join('\n'));
