// What the browser tests share: the site's own server on a free port of 127.0.0.1, Debian's
// Chromium through playwright-core (no browser of its own), and the game's page hooks.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');
export const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');

// Chromium on PATH, or VELLOMAR_CHROMIUM.
export function chromiumPath() {
  if (process.env.VELLOMAR_CHROMIUM) return process.env.VELLOMAR_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (tools/web_setup.sh installs Debian\'s)');
}

// Starts the site's server; resolves to { url, stop }. `log`: a file the server writes a JSON line a
// request to ({t0, t1, path, status, bytes, encoding, referer}; read with requests()).
export function serve(site, log = null) {
  return new Promise((resolve, reject) => {
    const args = [path.join(root, 'tools/web_serve.py'), site, ...(log ? ['--log', log] : [])];
    const p = spawn('python3', args, { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    p.stdout.on('data', (d) => {
      out += d;
      const m = /^(http:\/\/127\.0\.0\.1:\d+\/)\n/.exec(out);
      if (m) resolve({ url: m[1], stop: () => new Promise((r) => { p.once('exit', r); p.kill('SIGTERM'); }) });
    });
    p.once('exit', (code) => reject(new Error('the server ended: ' + code)));
  });
}

// `extra`: more of Chromium's switches (the bench's uncapped frame rate).
export async function launch(extra = []) {
  // A closed network: Chromium's own background connections stay off.
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--autoplay-policy=user-gesture-required', ...extra];
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

export async function newPage(browser, opts = {}) {
  const context = await browser.newContext({ viewport: { width: 960, height: 640 }, deviceScaleFactor: 1,
    hasTouch: true, ...opts });
  const page = await context.newPage();
  page.logs = [];
  page.on('console', (m) => page.logs.push(m.text()));
  page.on('pageerror', (e) => page.logs.push('pageerror: ' + e.message));
  return { context, page };
}

export const trace = async (page) => (await page.evaluate(() => window.vellomarTrace)).map((l) => JSON.parse(l));
export const scenes = (events, ev = 'entered') => events.filter((e) => e.ev === ev).map((e) => e.name);

// Waits until `f` (run in the page) is truthy.
export async function until(page, f, arg, timeout = 30000) {
  await page.waitForFunction(f, arg, { timeout, polling: 50 });
}

export async function waitForScene(page, name, timeout = 30000) {
  await until(page, (n) => window.vellomarTrace.some((l) => {
    const e = JSON.parse(l);
    return e.ev === 'entered' && e.name === n;
  }), name, timeout);
}

// A small runner of named cases: each gets a fresh browser context; failures are reported together.
export async function run(cases) {
  const site = process.env.VELLOMAR_WEB_SITE || path.join(root, 'build/web/site');
  const server = await serve(site);
  const browser = await launch();
  let failed = 0;
  try {
    for (const [name, f] of Object.entries(cases)) {
      const t0 = Date.now();
      const { context, page } = await newPage(browser);
      try {
        await f({ page, context, url: server.url, browser, site });
        console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
      } catch (e) {
        failed++;
        console.log(`FAIL ${name}: ${e.stack || e}`);
        console.log('  page said:\n    ' + page.logs.slice(-30).join('\n    '));
      } finally {
        await context.close();
      }
    }
  } finally {
    await browser.close();
    await server.stop();
  }
  if (failed) {
    console.log(`${failed} of ${Object.keys(cases).length} failed`);
    process.exit(1);
  }
}

export const WORDS = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];

// The digits the open gate asks for.
export async function gateAnswer(page) {
  await until(page, () => document.getElementById('gate').classList.contains('open'));
  return (await page.textContent('#gate-words')).split(', ').map((w) => WORDS.indexOf(w));
}

export async function passGate(page) {
  for (const d of await gateAnswer(page)) await page.click(`#gate-keys [data-digit="${d}"]`);
}

// The shop's snapshot as a child takes it: real taps on the drop-down and the camera, on the page
// that plays for a child (a test script's shots are never kept).
export async function snapshot(page, url, work) {
  const steps = fs.readFileSync(path.join(work, 'snapshot.txt'), 'utf8').split('\n').filter(Boolean).map((l) => l.split(' '));
  await page.goto(url + '?start=EndScene&trace=1&sw=0');
  await until(page, () => window.vellomarFirstFrame !== null);
  await waitForScene(page, 'EndScene');
  const before = (await trace(page)).length;
  for (const [op, a, b] of steps) {
    if (op === 'tap') await page.touchscreen.tap(Number(a), 640 - Number(b));
    else if (op === 'wait') await page.waitForTimeout(Number(a) * 1000);
  }
  await until(page, (n) => window.vellomarTrace.slice(n).some((l) => l.includes('"File ')), before);
  const err = await page.evaluate(() => new Promise((r) => Module.vellomarSave.flush((e) => r(e ? String(e) : null))));
  return { err, logs: (await trace(page)).slice(before).filter((e) => e.ev === 'log' && e.text.startsWith('File ')).map((e) => e.text) };
}

// Decodes pictures (addresses, data: URLs among them) in the page with the browser's own decoder
// and runs `measure(images)` there on their ImageData; resolves to what it returns.
export async function measurePictures(page, sources, measure) {
  return page.evaluate(async ([sources, body]) => {
    const load = async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    return (0, eval)('(' + body + ')')(await Promise.all(sources.map(load)));
  }, [sources, measure.toString()]);
}

export function requests(log) {
  return fs.existsSync(log) ? fs.readFileSync(log, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l)) : [];
}

// A copy of the site to change under the page; `stop()` ends its server and removes it.
export async function siteCopy(site) {
  const dir = tmpdir();
  fs.cpSync(site, dir, { recursive: true });
  const log = path.join(dir, 'requests.log');
  const server = await serve(dir, log);
  return { dir, log, url: server.url, stop: async () => {
    await server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  } };
}

// Changes one file of a site copy as a new build would: its compressed twins go, and the worker's
// list gets its size and hash (`listed: false` leaves the list as it was: a file that went wrong
// on the way) and a new version.
export function changeFile(dir, rel, bytes, { listed = true, version = null } = {}) {
  if (typeof bytes === 'string') bytes = Buffer.from(bytes);  // listed by its bytes, not its characters
  const file = path.join(dir, rel);
  for (const twin of ['.gz', '.br']) fs.rmSync(file + twin, { force: true });
  if (bytes === null) fs.rmSync(file, { force: true });
  else fs.writeFileSync(file, bytes);
  const swPath = path.join(dir, 'sw.js');
  let sw = fs.readFileSync(swPath, 'utf8');
  for (const twin of ['.gz', '.br']) fs.rmSync(swPath + twin, { force: true });
  if (listed && bytes !== null) {
    const hash = crypto.createHash('sha256').update(bytes).digest('hex');
    const address = rel.split('/').map(encodeURIComponent).join('/');
    sw = sw.replace(new RegExp('\\["' + address.replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + '",\\d+,"\\w+"\\]'),
      JSON.stringify([address, bytes.length, hash]));
  }
  if (version) sw = sw.replace(/const VERSION = '\w+'/, `const VERSION = '${version}'`);
  fs.writeFileSync(swPath, sw);
}

export function listedFiles(dir) {
  const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  return JSON.parse(/const FILES = (\[.*\]);/.exec(sw)[1]);
}

export function tmpdir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'vellomar-web-'));
}

export function assert(ok, what) {
  if (!ok) throw new Error(what);
}
