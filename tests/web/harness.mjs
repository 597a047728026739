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
