// The chain test's first lap in the browser: the title to the shop and home from the same script
// as the native runner, the same trace, and at each scene's start a frame like the native one.
// Usage: node chain_test.mjs WORK (the folder tests/web/chain_script.py wrote).
import fs from 'node:fs';
import path from 'node:path';
import { run, trace, scenes, assert, measurePictures } from './harness.mjs';

const work = process.argv[2];
const nativeDir = path.join(work, 'native', 'run001');
const script = fs.readFileSync(path.join(work, 'chain.txt'), 'utf8');
const nativeEvents = fs.readFileSync(path.join(nativeDir, 'trace.jsonl'), 'utf8').split('\n').filter(Boolean)
  .map((l) => JSON.parse(l));
// A shot may differ from the native one by the rounding of two GL drivers: a little on average and
// in few pixels by much.
const MAX_MEAN = 1.5, MAX_FAR = 0.01, FAR = 48;

// Compares two PNGs (base64) in the page with the browser's own decoder.
async function differ(page, a, b) {
  return measurePictures(page, ['data:image/png;base64,' + a, 'data:image/png;base64,' + b], ([x, y]) => {
    if (x.width !== y.width || x.height !== y.height) return { size: [x.width, x.height, y.width, y.height] };
    let sum = 0, far = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(x.data[i + k] - y.data[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) far++;
    }
    const n = x.data.length / 4;
    return { mean: sum / (n * 3), far: far / n };
  });
}

await run({
  'the first lap plays as natively, frame for frame': async ({ page, url }) => {
    await page.route('**/test/chain.txt', (r) => r.fulfill({ body: script, contentType: 'text/plain' }));
    await page.goto(url + 'index.html?script=test/chain.txt&size=960x640');
    await page.waitForFunction(() => window.vellomarExit !== null, null, { timeout: 240000, polling: 250 });
    assert(await page.evaluate(() => window.vellomarExit) === 0, 'the script failed: ' + page.logs.slice(-5));
    const events = await trace(page);
    assert(JSON.stringify(scenes(events)) === JSON.stringify(scenes(nativeEvents)),
      'scenes: ' + scenes(events) + ' natively ' + scenes(nativeEvents));
    // Every event the same, at the same frame; log lines naming files differ by the asset folder.
    const norm = (e) => JSON.stringify({ ...e, text: e.text && e.text.split(nativeDir).join('<w>') });
    const a = nativeEvents.map(norm), b = events.map((e) => JSON.stringify({ ...e, text: e.text && e.text.split('/shots').join('<w>') }));
    for (let i = 0; i < Math.max(a.length, b.length); ++i)
      assert(a[i] === b[i], `event ${i}: ${b[i]} natively ${a[i]}`);
    const shots = fs.readdirSync(nativeDir).filter((f) => f.startsWith('shot-')).sort();
    assert(shots.length >= 20, 'shots: ' + shots.length);
    const bad = [];
    for (const f of shots) {
      const web = await page.evaluate((f) => {
        const b = Module.FS.readFile('/shots/' + f);
        let s = '';
        for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));
        return btoa(s);
      }, f);
      const d = await differ(page, web, fs.readFileSync(path.join(nativeDir, f)).toString('base64'));
      if (d.size || d.mean > MAX_MEAN || d.far > MAX_FAR) bad.push(f + ' ' + JSON.stringify(d));
    }
    assert(!bad.length, 'shots unlike the native ones: ' + bad.join('; '));
  },
});
