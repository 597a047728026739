// The page on the network: no file crosses it twice, the offline copy fills only while the game
// does not fetch and one file at a time, compressed responses decode to the site's own bytes, the
// title does not wait for its sounds, and a copy that lacks a file, holds it short or damaged, was
// cleared or has no room is filled again on the next visit or its failure said to the page.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { run, serve, until, assert, tmpdir, requests, siteCopy, changeFile, listedFiles } from './harness.mjs';

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

async function state(page, want, timeout = 90000) {
  await until(page, (w) => w.includes(window.vellomarOffline.state), want, timeout);
  return page.evaluate(() => window.vellomarOffline);
}

// The kept copy as the page sees it: address -> [size, SHA-256].
async function keptCopy(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const name of await caches.keys()) {
      const c = await caches.open(name);
      for (const req of await c.keys()) {
        const b = await (await c.match(req)).arrayBuffer();
        const h = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', b)), (x) => x.toString(16).padStart(2, '0')).join('');
        out[req.url] = [b.byteLength, h];
      }
    }
    return out;
  });
}

function assertWhole(kept, url, listed, when) {
  const wrong = listed.filter(([a, size, hash]) => {
    const k = kept[new URL(a, url).href];
    return !k || k[0] !== size || k[1] !== hash;
  }).map((f) => f[0] + ' ' + JSON.stringify(kept[new URL(f[0], url).href]) + ' ' + f[1]);
  assert(!wrong.length, when + ', not kept as listed: ' + wrong.slice(0, 5).join(', '));
  assert(Object.keys(kept).length === listed.length, when + ', kept ' + Object.keys(kept).length + ' of ' + listed.length);
}

// Asset files of the folder's rest (no scene waits for them), from the end of the list.
function restFiles(site, n) {
  return listedFiles(site).map((f) => f[0]).filter((a) => a.startsWith('assets/') && !/atlas|Sound|meshes/.test(a))
    .slice(-n).map(decodeURIComponent);
}

await run({
  'no file crosses the network twice, and the copy fills one file at a time while the game is quiet': async ({ page, site }) => {
    const dir = tmpdir();
    const log = path.join(dir, 'requests.log');
    const server = await serve(site, log);
    try {
      await page.goto(server.url);
      const o = await state(page, ['ready', 'failed']);
      assert(o.state === 'ready', 'the copy: ' + JSON.stringify(o));
      assertWhole(await keptCopy(page), server.url, listedFiles(site), 'the first visit');
      const all = requests(log);
      const sent = {};
      all.filter((r) => r.status === 200 && r.path !== '/sw.js').forEach((r) => {
        const p = r.path.split('?')[0];
        sent[p] = (sent[p] || 0) + 1;
      });
      const twice = Object.keys(sent).filter((p) => sent[p] > 1);
      assert(!twice.length, 'fetched twice: ' + twice.join(', '));
      const own = all.filter((r) => r.referer.endsWith('/sw.js'));
      const game = all.filter((r) => !r.referer.endsWith('/sw.js') && r.path.startsWith('/assets/'));
      assert(own.length > 0, 'the worker fetched nothing of its own (the test would show nothing)');
      for (const w of own) {
        const during = game.filter((g) => g.t0 < w.t0 && w.t0 < g.t1);
        assert(!during.length, w.path + ' was fetched while the game fetched ' + during.map((g) => g.path).slice(0, 3));
      }
      own.slice(1).forEach((w, i) => assert(w.t0 >= own[i].t1, w.path + ' began before ' + own[i].path + ' ended'));
    } finally {
      await server.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },

  'compressed on the wire, the site\'s own bytes in the page': async ({ page, site }) => {
    const dir = tmpdir();
    const log = path.join(dir, 'requests.log');
    const server = await serve(site, log);
    try {
      await page.goto(server.url + '?sw=0');
      await until(page, () => window.vellomarFirstFrame !== null);
      const files = ['vellomar.wasm', 'vellomar.js', 'assets.json', 'assets/meshes.txt', 'assets/atlas/manifest.tsv'];
      const got = await page.evaluate(async (fs) => {
        const out = {};
        for (const f of fs) {
          const b = await (await fetch(f + '?again', { cache: 'no-store' })).arrayBuffer();
          out[f] = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', b)), (x) => x.toString(16).padStart(2, '0')).join('');
        }
        return out;
      }, files);
      const sent = requests(log).filter((r) => r.path.endsWith('?again'));
      for (const f of files) {
        assert(got[f] === sha256(fs.readFileSync(path.join(site, f))), f + ' decoded to other bytes');
        const r = sent.find((x) => x.path === '/' + f + '?again');
        assert(r && r.encoding && r.bytes < fs.statSync(path.join(site, f)).size, f + ' went uncompressed: ' + JSON.stringify(r));
      }
    } finally {
      await server.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },

  'the title does not wait for its music, which plays once it is in': async ({ page, url }) => {
    let release;
    const held = new Promise((r) => { release = r; });
    await page.route('**/background2.mp3', async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(url + '?sw=0');
    await until(page, () => window.vellomarFirstFrame !== null);
    await page.keyboard.press('Shift');  // a first touch lets sound start
    const waiting = await page.evaluate(() => Module.vellomarAudio.state().music);
    assert(waiting && /background2\.mp3$/.test(waiting.path) && !waiting.playing, 'music: ' + JSON.stringify(waiting));
    release();
    await until(page, () => { const m = Module.vellomarAudio.state().music; return m && m.playing; });
    assert(!page.logs.some((l) => /cannot play/.test(l)), page.logs.filter((l) => /cannot play/.test(l)).join('; '));
  },

  'a copy the browser has no room for is said': async ({ page, context, url }) => {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: 300000 });
    try {
      await page.goto(url);
      const o = await state(page, ['ready', 'failed']);
      assert(o.state === 'failed' && /storage is full/.test(o.detail), 'with no room: ' + JSON.stringify(o));
    } finally {
      await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin });
    }
  },

  'a copy missing a file, holding one short or damaged, or cleared, is filled on the next visit': async ({ page, site }) => {
    const s = await siteCopy(site);
    try {
      const [lost, damaged, short, dropped] = restFiles(site, 4);
      const bytes = (f) => fs.readFileSync(path.join(site, f));
      changeFile(s.dir, lost, null);
      const bad = Buffer.from(bytes(damaged));
      bad[bad.length >> 1] ^= 0xff;
      changeFile(s.dir, damaged, bad, { listed: false });
      await page.goto(s.url);
      let o = await state(page, ['ready', 'failed']);
      assert(o.state === 'failed', 'a copy without ' + lost + ' said ' + JSON.stringify(o));
      const named = [lost, damaged].map((f) => f.split('/').pop());
      assert(named.some((n) => o.detail.includes(n)), 'the failure names neither file: ' + o.detail);
      // The site mended; the copy loses a file and holds another short.
      for (const f of [lost, damaged]) fs.writeFileSync(path.join(s.dir, f), bytes(f));
      await page.evaluate(async ([u, a, b]) => {
        const c = await caches.open((await caches.keys())[0]);
        await c.put(new URL(a, u).href, new Response(new Uint8Array(100)));
        await c.delete(new URL(b, u).href);
      }, [s.url, encodeURI(short), encodeURI(dropped)]);
      await page.reload();
      o = await state(page, ['ready']);
      assertWhole(await keptCopy(page), s.url, listedFiles(site), 'the next visit');
      // Cleared by the browser: filled again on the next visit.
      await page.evaluate(async () => Promise.all((await caches.keys()).map((k) => caches.delete(k))));
      await page.reload();
      o = await state(page, ['ready']);
      assertWhole(await keptCopy(page), s.url, listedFiles(site), 'after the caches were cleared');
    } finally {
      await s.stop();
    }
  },
});
