// The web build's main thread and pixels, in headless Chromium (software GL):
// - the page's audit on Lighthouse's mobile profile (simulated 4x slower CPU and slow link): the
//   performance score, total blocking time, its longest task;
// - the tasks over 50 ms at a phone's size (844x390 at a pixel ratio of 3, touch) with the CPU made
//   4x slower in the browser itself, seen by the page: before the title's first frame and after it
//   (the longest, and their number), over the first 8 s;
// - the soaped wash at a device's pace with the frame rate uncapped, so that an animation frame's
//   interval is what a frame costs: 960x640 at a pixel ratio of 1 against 844x390 at 3 with the
//   page's own fit (the drawing buffer at its cap), and against the phone's screen pixels in full
//   (1755x1170, the buffer before the cap), both also with a depth buffer (depth=1, as before), in
//   one browser, in turns.
// Usage: node bench/web_audit.mjs SITE SCRIPT LIGHTHOUSE (the chain's lap from
// tests/web/chain_script.py; LIGHTHOUSE the lighthouse command, or "" to leave the audit out).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromiumPath, launch, serve, until } from '../tests/web/harness.mjs';

const [site, scriptFile, lighthouse] = process.argv.slice(2);
const reps = Number(process.env.WEB_AUDIT_REPS || 3);
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
const f1 = (x) => x.toFixed(1);
const f0 = (x) => x.toFixed(0);
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

const lap = fs.readFileSync(scriptFile, 'utf8').split('\n');
const washEnd = lap.findIndex((l) => /expect scene VeternaityScene/.test(l));
const washScript = lap.slice(0, washEnd + 1).join('\n') + '\n';

const server = await serve(site);
const out = [];
try {
  if (lighthouse) {
    const score = [], tbt = [], longest = [], over50 = [];
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vellomar-audit-'));
    for (let i = 0; i < reps; ++i) {
      const file = path.join(dir, `audit-${i}.json`);
      // The mobile profile's throttling on a phone held as the game is played: upright, the page
      // shows the turned phone and the game waits, which would measure nothing.
      execFileSync(lighthouse, [server.url, '--only-categories=performance', '--output=json', `--output-path=${file}`,
        '--quiet', '--screenEmulation.mobile', '--screenEmulation.width=844', '--screenEmulation.height=390',
        '--screenEmulation.deviceScaleFactor=3', '--chrome-flags=--headless=new --no-sandbox --disable-background-networking --disable-component-update'],
      { env: { ...process.env, CHROME_PATH: chromiumPath() }, stdio: ['ignore', 'ignore', 'inherit'], timeout: 240000 });
      const r = JSON.parse(fs.readFileSync(file, 'utf8'));
      const tasks = r.audits['long-tasks'].details ? r.audits['long-tasks'].details.items : [];
      if (r.categories.performance.score === null) {
        throw new Error('the audit gave no score: ' + JSON.stringify(Object.values(r.audits)
          .filter((a) => a.errorMessage).map((a) => a.id + ': ' + a.errorMessage).slice(0, 3)));
      }
      score.push(r.categories.performance.score);
      tbt.push(r.audits['total-blocking-time'].numericValue);
      longest.push(Math.max(0, ...tasks.map((t) => t.duration)));
      over50.push(tasks.length);
    }
    fs.rmSync(dir, { recursive: true, force: true });
    out.push(`| audit, mobile profile (Lighthouse ${execFileSync(lighthouse, ['--version']).toString().trim()}, median of ${reps}): performance score | ${median(score).toFixed(2)} (${Math.min(...score).toFixed(2)} to ${Math.max(...score).toFixed(2)}) |`);
    out.push(`| audit: total blocking time | ${f0(median(tbt))} ms (${f0(Math.min(...tbt))} to ${f0(Math.max(...tbt))}) |`);
    out.push(`| audit: longest task, tasks over 50 ms | ${f0(median(longest))} ms, ${median(over50)} |`);
  }

  // The tasks the page sees at a phone's size with the CPU 4x slower.
  {
    const browser = await launch();
    const before = [], after = [], afterCount = [], first = [];
    try {
      for (let i = 0; i < reps; ++i) {
        const context = await browser.newContext(PHONE);
        const page = await context.newPage();
        await page.addInitScript(() => {
          window.benchTasks = [];
          new PerformanceObserver((l) => {
            for (const e of l.getEntries()) window.benchTasks.push([e.startTime, e.duration]);
          }).observe({ type: 'longtask', buffered: true });
        });
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
        await page.goto(server.url + '?sw=0');
        await until(page, () => window.vellomarFirstFrame !== null, null, 60000);
        await page.waitForTimeout(8000);
        const r = await page.evaluate(() => ({ first: window.vellomarFirstFrame, tasks: window.benchTasks }));
        await context.close();
        const pre = r.tasks.filter(([t]) => t < r.first), post = r.tasks.filter(([t]) => t >= r.first);
        first.push(r.first);
        before.push(Math.max(0, ...pre.map(([, d]) => d)));
        after.push(Math.max(0, ...post.map(([, d]) => d)));
        afterCount.push(post.length);
      }
    } finally {
      await browser.close();
    }
    out.push(`| phone, CPU 4x slower (median of ${reps}): title's first frame | ${f0(median(first))} ms |`);
    out.push(`| phone, CPU 4x slower: longest task before the first frame; after it, and tasks over 50 ms after it | ${f0(median(before))} ms; ${f0(median(after))} ms (${f0(Math.min(...after))} to ${f0(Math.max(...after))}), ${median(afterCount)} |`);
  }

  // The wash, uncapped, five ways in turns in one browser (WEB_AUDIT_WASH=0 leaves it out).
  if (process.env.WEB_AUDIT_WASH !== '0') {
    const browser = await launch(['--disable-frame-rate-limit', '--disable-gpu-vsync']);
    const ways = [
      { name: '960x640 x1', ctx: { viewport: { width: 960, height: 640 }, deviceScaleFactor: 1 }, size: '960x640' },
      { name: '844x390 x3, the page\'s fit', ctx: PHONE, size: 'fit' },
      { name: '844x390 x3, every screen pixel (1755x1170)', ctx: PHONE, size: '1755x1170' },
      { name: '844x390 x3, the page\'s fit with a depth buffer', ctx: PHONE, size: 'fit', query: '&depth=1' },
      { name: '844x390 x3, every screen pixel with a depth buffer (as before)', ctx: PHONE, size: '1755x1170', query: '&depth=1' },
    ];
    const gaps = ways.map(() => []), work = ways.map(() => []), buffer = ways.map(() => '');
    try {
      for (let i = 0; i < reps; ++i) {
        for (let k = 0; k < ways.length; ++k) {
          const w = ways[(k + i) % ways.length], at = ways.indexOf(w);
          const context = await browser.newContext(w.ctx);
          const page = await context.newPage();
          await page.route('**/bench/wash.txt', (r) => r.fulfill({ body: washScript }));
          await page.goto(server.url + `index.html?script=bench/wash.txt&size=${w.size}&pace=1&sw=0${w.query || ''}`);
          await page.waitForFunction(() => window.vellomarExit !== null, null, { timeout: 600000, polling: 500 });
          const run = await page.evaluate(() => ({
            exit: window.vellomarExit,
            frames: window.vellomarFrames,
            trace: window.vellomarTrace.map((l) => JSON.parse(l)),
            buffer: document.getElementById('canvas').width + 'x' + document.getElementById('canvas').height,
          }));
          await context.close();
          if (run.exit !== 0) throw new Error(`the wash script ended with ${run.exit} (${w.name})`);
          const frameOf = (ev, name) => (run.trace.find((e) => e.ev === ev && e.name === name) || {}).frame;
          const w0 = frameOf('entered', 'WashScene'), w1 = frameOf('scene', 'VeternaityScene');
          const wash = run.frames.filter(([f]) => f > w0 && f < w1);
          work[at].push(...wash.map(([, ms]) => ms));
          gaps[at].push(...wash.slice(1).map(([f, , t], j) => (f === wash[j][0] + 1 ? t - wash[j][2] : null)).filter((x) => x !== null));
          buffer[at] = run.buffer;
        }
      }
    } finally {
      await browser.close();
    }
    for (let k = 0; k < ways.length; ++k) {
      out.push(`| wash uncapped, ${ways[k].name} (buffer ${buffer[k]}): a frame, median and 99th percentile; the game's own work | ${f1(median(gaps[k]))} ms, ${f1(pct(gaps[k], 0.99))} ms; ${f1(median(work[k]))} ms |`);
    }
    const over = (k) => (median(gaps[k]) / median(gaps[0])).toFixed(2);
    out.push(`| wash uncapped, the phone's frame over the 960x640 one: the page's fit; every screen pixel; both with a depth buffer | ${over(1)}; ${over(2)}; ${over(3)}, ${over(4)} |`);
  }
} finally {
  await server.stop();
}
console.log('| web build, main thread and pixels | |\n|---|---|\n' + out.join('\n'));
