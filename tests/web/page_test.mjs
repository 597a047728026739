// The page around the game as a hostile link, a full disk, a private window, a tap-happy child,
// a turned phone and a parent meet it: which scripts a page plays and what they may keep, the saved
// folder's saves, a whole-file write's memory, the gate's rest, Escape and Tab, the grown-ups'
// corner and its switches, the turned phone, a page that cannot play, the installable app's icons.
// Usage: node page_test.mjs WORK (the folder tests/web/chain_script.py wrote: its snapshot.txt).
import { run, until, trace, waitForScene, assert, snapshot, passGate, gateAnswer, measurePictures } from './harness.mjs';

const work = process.argv[2];
const EMPTY = { x: 120, y: 560 };
const STORE = { x: 900, y: 640 - 192.1 };
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// A point of the 960x640 page on the phone's letterboxed canvas (585x390 at x 129).
const onPhone = (p) => [129 + p.x * 585 / 960, p.y * 390 / 640];
const isOpen = (page, id) => page.evaluate((id) => document.getElementById(id).classList.contains('open'), id);
const gameTime = (page) => page.evaluate(() => Module._vellomar_game_time());
const audio = (page) => page.evaluate(() => Module.vellomarAudio.state());

async function title(page, url, query = '') {
  await page.goto(url + '?trace=1&sw=0' + query);
  await until(page, () => window.vellomarFirstFrame !== null);
  await waitForScene(page, 'MainScene');
}

// What the page's kept folder holds in the browser's storage: its records' keys.
const keptFiles = (page) => page.evaluate(() => new Promise((resolve) => {
  const req = indexedDB.open('/save');
  req.onsuccess = () => {
    const db = req.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) return resolve([]);
    const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
    keys.onsuccess = () => resolve(keys.result.map(String).filter((k) => !k.endsWith('/save')));
  };
  req.onerror = () => resolve(['cannot open: ' + req.error]);
}));

// A script's end: its exit code, or null while it plays.
const exitCode = (page) => page.evaluate(() => window.vellomarExit);

async function openCorner(page) {
  await page.click('#corner');
  await passGate(page);
  await until(page, () => document.getElementById('grownups').classList.contains('open'));
}

async function phone(browser, f) {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    page.logs = [];
    page.on('console', (m) => page.logs.push(m.text()));
    await f(page, context);
  } finally {
    await context.close();
  }
}

await run({
  'a script from another site or a data: address is refused, says why, and plays nothing': async ({ page, context, url }) => {
    const other = url.replace('127.0.0.1', 'localhost');  // another origin on the same server
    await context.route(/^http:\/\/localhost:\d+\/evil\.txt/, (r) => r.fulfill({
      body: 'wait 2\nshot /save/screenshot.png\n', headers: { 'Access-Control-Allow-Origin': '*' } }));
    const evil = ['data:,wait%202%0Ashot%20/save/screenshot.png', other + 'evil.txt', other.replace('http:', '') + 'evil.txt',
      '/\\' + other.replace('http://', '') + 'evil.txt', 'javascript:alert(1)'];
    for (const s of evil) {
      await page.goto(url + '?script=' + encodeURIComponent(s));
      await until(page, () => window.vellomarExit !== null);
      assert(await exitCode(page) === 2, s + ': exit ' + await exitCode(page));
      assert(await isOpen(page, 'notice'), s + ': no notice');
      const line = await page.textContent('#notice-line');
      assert(line.includes('not a file of this site'), s + ': ' + line);
      const events = await trace(page);
      assert(!events.some((e) => e.ev === 'scene'), s + ': a scene was made');
    }
    assert(JSON.stringify(await keptFiles(page)) === '[]', 'kept: ' + await keptFiles(page));
  },

  'a test page keeps nothing: its shots stay in its own folder and a reload shows no snapshot': async ({ page, url }) => {
    await page.route('**/test/shots.txt', (r) => r.fulfill({ body: 'wait 1\nshot here.png\nshot /save/screenshot.png\n' }));
    await page.goto(url + 'index.html?script=test/shots.txt');
    await until(page, () => window.vellomarExit !== null, null, 60000);
    assert(await exitCode(page) === 4, 'a shot outside the test\'s folder was written: exit ' + await exitCode(page));
    assert(await page.evaluate(() => Module.FS.analyzePath('/shots/here.png').exists), 'no shot in the test\'s folder');
    await page.waitForTimeout(1500);  // the page's own saves run every second
    await page.goto(url + '?sw=0');
    await until(page, () => window.vellomarFirstFrame !== null);
    assert(JSON.stringify(await keptFiles(page)) === '[]', 'kept: ' + await keptFiles(page));
    await openCorner(page);
    assert(await page.isVisible('#grownups-none') && !(await page.isVisible('#grownups-download')), 'a snapshot was offered');
  },

  'a script over the runner\'s 16 MB is refused with the reason, whole or streamed': async ({ page, url }) => {
    const line = '# ' + 'x'.repeat(1021) + '\n';
    const big = line.repeat(16 * 1024 + 1);  // 16 MB and one line
    await page.route('**/test/big.txt', (r) => r.fulfill({ body: big }));
    await page.goto(url + 'index.html?script=test/big.txt');
    await until(page, () => window.vellomarExit !== null, null, 60000);
    assert(await exitCode(page) === 2, 'exit ' + await exitCode(page));
    const said = await page.textContent('#notice-line');
    assert(said.includes('larger than 16 MB'), said);
    // Just under the cap plays.
    await page.route('**/test/fits.txt', (r) => r.fulfill({ body: line.repeat(16 * 1024 - 1) + 'wait 0.5\n' }));
    await page.goto(url + 'index.html?script=test/fits.txt');
    await until(page, () => window.vellomarExit !== null, null, 60000);
    assert(await exitCode(page) === 0, 'a script under the cap: exit ' + await exitCode(page));
  },

  'a full disk: the snapshot is not counted saved, the failure is logged, and it is kept once there is room': async ({ page, context, url }) => {
    const cdp = await context.newCDPSession(page);
    const origin = url.replace(/\/$/, '');
    await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 100 * 1024 });
    const shot = await snapshot(page, url, work);
    assert(shot.err, 'the save was counted done with no room: ' + JSON.stringify(shot));
    assert(page.logs.some((l) => l.startsWith('web: cannot keep the saved folder')), 'nothing logged: ' + page.logs.slice(-5));
    await cdp.send('Storage.overrideQuotaForOrigin', { origin });  // room again
    const deadline = Date.now() + 15000;
    while (!page.logs.includes('web: the saved folder is kept now') && Date.now() < deadline) await page.waitForTimeout(200);
    assert(page.logs.includes('web: the saved folder is kept now'), 'never tried again: ' + page.logs.slice(-5));
    await page.goto(url + '?sw=0');
    await until(page, () => window.vellomarFirstFrame !== null);
    assert(await page.evaluate(() => !!Module.vellomarSave.read('screenshot.png')), 'the snapshot was lost');
  },

  'without IndexedDB the game plays, says so once, and the snapshot lasts the page': async ({ page, url }) => {
    await page.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
    });
    const shot = await snapshot(page, url, work);
    assert(JSON.stringify(shot.logs) === JSON.stringify(['File doest not exist at path......creating it...']), JSON.stringify(shot));
    const said = page.logs.filter((l) => l.includes('has no IndexedDB'));
    assert(said.length === 1, 'said ' + said.length + ' times: ' + said);
    assert(!page.logs.some((l) => /Aborted|pageerror/.test(l)), page.logs.slice(-5));
    await openCorner(page);
    assert(await page.isVisible('#grownups-download') && await page.isVisible('#grownups-not-kept'), 'the corner');
  },

  'many whole-file writes give their memory back': async ({ page, url }) => {
    // Shots of one name: each is a temporary file renamed over the last one.
    const n = 30;
    await page.route('**/test/many.txt', (r) => r.fulfill({ body: 'wait 0.2\n' + 'shot same.png\n'.repeat(n) }));
    await page.goto(url + 'index.html?script=test/many.txt&size=1600x1600');
    await until(page, () => window.vellomarExit !== null, null, 120000);
    assert(await exitCode(page) === 0, 'exit ' + await exitCode(page));
    const one = await page.evaluate(() => Module.FS.stat('/shots/same.png').size);
    assert(one > 300000, 'a shot of ' + one + ' bytes shows nothing');
    // What the file system's table of names holds: each file once, the replaced ones let go.
    const held = await page.evaluate(() => {
      let files = 0, bytes = 0;
      for (let node of Module.FS.nameTable) {
        for (; node; node = node.name_next) {
          if (node.name !== 'same.png') continue;
          ++files;
          bytes += node.contents ? node.contents.length : 0;
        }
      }
      return { files, bytes };
    });
    assert(held.files === 1 && held.bytes < 2 * one,
      `after ${n} shots of ${(one / 1e6).toFixed(2)} MB the files hold ${(held.bytes / 1e6).toFixed(1)} MB in ${held.files} files`);
  },

  'three wrong answers in a row shut the gate for a while, the button showing it resting': async ({ page, url }) => {
    await title(page, url);
    const wrongOnce = async () => {
      await page.click('#corner');
      const a = await gateAnswer(page);
      await page.click(`#gate-keys [data-digit="${(a[0] + 1) % 10}"]`);
    };
    // A right answer between wrong ones starts the count again.
    await wrongOnce();
    await wrongOnce();
    await openCorner(page);
    await page.click('#grownups-close');
    await wrongOnce();
    assert(!(await page.evaluate(() => document.getElementById('corner').classList.contains('resting'))), 'rested after a right answer');
    await wrongOnce();
    await wrongOnce();
    assert(await page.evaluate(() => document.getElementById('corner').classList.contains('resting')), 'the button does not rest');
    await page.click('#corner', { force: true });  // a tap on the resting button
    await page.touchscreen.tap(STORE.x, STORE.y);
    await page.waitForTimeout(300);
    assert(!(await isOpen(page, 'gate')), 'the gate opened while resting');
    // Once the rest is over (the page's clock moved on past it) the gate opens again.
    const rest = await page.evaluate(() => window.vellomarGate.restMs);
    assert(rest === 30000, 'rest of ' + rest + ' ms');
    await page.evaluate((ms) => {
      const real = Date.now;
      Date.now = () => real() + ms;
    }, rest + 1000);
    await page.click('#corner', { force: true });
    await until(page, () => document.getElementById('gate').classList.contains('open'));
    assert(!(await page.evaluate(() => document.getElementById('corner').classList.contains('resting'))), 'still resting');
  },

  'Escape with the gate open closes it and asks nothing else; Tab stays inside it': async ({ page, url }) => {
    await title(page, url);
    await page.click('#corner');
    await gateAnswer(page);
    const inside = [];
    for (let i = 0; i < 14; ++i) {
      await page.keyboard.press(i % 3 === 2 ? 'Shift+Tab' : 'Tab');
      inside.push(await page.evaluate(() => !!document.activeElement.closest('#gate')));
    }
    assert(inside.every(Boolean), 'focus left the gate: ' + inside);
    await page.keyboard.press('Escape');
    await page.waitForTimeout(300);
    assert(!(await isOpen(page, 'gate')), 'Escape kept the gate');
    assert(!(await isOpen(page, 'exit')), 'Escape opened the exit dialogue over the gate');
    assert(!(await trace(page)).some((e) => e.ev === 'host' && e.call === 'showExitDialogue'), 'the game took the Back key');
    // With nothing open, Escape is the game's Back again.
    await page.keyboard.press('Escape');
    await until(page, () => document.getElementById('exit').classList.contains('open'));
  },

  'the grown-ups\' corner on a phone: a clear button in the margin, behind the gate, its switches kept across visits': async ({ browser, url }) => {
    await phone(browser, async (page) => {
      await title(page, url);
      const box = await page.evaluate(() => {
        const r = document.getElementById('corner').getBoundingClientRect();
        const c = document.getElementById('canvas').getBoundingClientRect();
        return { w: r.width, h: r.height, right: r.right, canvasLeft: c.left };
      });
      assert(box.w >= 48 && box.h >= 48 && box.right <= box.canvasLeft, 'the corner button: ' + JSON.stringify(box));
      // The canvas is no contentful paint; without one of the page's own, audits give no score.
      const lcp = await page.evaluate(() => new Promise((done) => {
        new PerformanceObserver((l) => done(l.getEntries().map((e) => e.element && e.element.id || e.element && e.element.parentElement.id)))
          .observe({ type: 'largest-contentful-paint', buffered: true });
        setTimeout(() => done([]), 2000);
      }));
      assert(lcp.length > 0, 'the page has no contentful paint of its own');
      // The canvas has its place from the first layout: nothing moves as the page starts.
      const shifts = await page.evaluate(() => new Promise((done) => {
        new PerformanceObserver((l) => done(l.getEntries().map((e) => ({ value: e.value,
          moved: e.sources.map((x) => x.node && (x.node.id || x.node.nodeName)) }))))
          .observe({ type: 'layout-shift', buffered: true });
        setTimeout(() => done([]), 1000);
      }));
      assert(shifts.reduce((a, e) => a + e.value, 0) < 0.01, 'the page shifted as it started: ' + JSON.stringify(shifts));
      await page.click('#corner');
      await page.click('#gate-cancel');
      assert(!(await isOpen(page, 'grownups')), 'the corner opened without the gate');
      await openCorner(page);
      const texts = await page.evaluate(() => document.getElementById('grownups').innerText);
      assert(/camera in the shop/.test(texts) && !/finish a game/.test(texts), texts);
      assert(/Version [0-9a-f]{16}/.test(texts), 'no version: ' + texts);
      await page.evaluate(() => {
        window.vellomarOffline = { state: 'failed', detail: 'the quota' };
        window.dispatchEvent(new Event('vellomar-offline'));
      });
      assert((await page.textContent('#grownups-offline')).includes('failed (the quota)'), await page.textContent('#grownups-offline'));
      // Asking to be kept gets the browser's answer, whichever it is.
      await page.click('#grownups-keep');
      await until(page, () => document.getElementById('grownups-keep').textContent === 'Kept on this device' ||
        getComputedStyle(document.getElementById('grownups-keep-no')).display !== 'none');
      await page.click('#music-switch');
      assert(await page.getAttribute('#music-switch', 'aria-checked') === 'false', 'the music switch');
      const small = await page.evaluate(() => Array.from(document.querySelectorAll('#grownups button, #grownups a'))
        .filter((b) => b.offsetParent && b.getBoundingClientRect().height < 44).map((b) => b.id));
      assert(!small.length, 'targets under 44 px: ' + small);
      await page.screenshot({ path: '/tmp/page-corner-844.png' }).catch(() => {});
      // The next visit plays the title's sounds but not its music, from the first one on.
      await title(page, url);
      let a = await audio(page);
      assert(!a.switches.music && a.switches.sounds, JSON.stringify(a));
      await page.touchscreen.tap(...onPhone(EMPTY));
      await until(page, () => Module.vellomarAudio.state().started >= 2);
      a = await audio(page);
      assert(a.heard.music === 0 && a.heard.sounds >= 1 && a.music.playing, 'with the music off: ' + JSON.stringify(a));
      await openCorner(page);
      assert(await page.getAttribute('#music-switch', 'aria-checked') === 'false', 'not kept');
    });
  },

  'a phone held upright: a picture covers the page, the clock and the music wait; turned back, both go on': async ({ browser, url }) => {
    await phone(browser, async (page) => {
      await title(page, url);
      await page.touchscreen.tap(...onPhone(EMPTY));
      await until(page, () => Module.vellomarAudio.state().music && Module.vellomarAudio.state().music.playing);
      await page.setViewportSize({ width: 390, height: 844 });
      await until(page, () => document.getElementById('turn').classList.contains('open'));
      await page.screenshot({ path: '/tmp/page-turn-390.png' }).catch(() => {});
      const t0 = await gameTime(page);
      await page.waitForTimeout(500);
      assert(await gameTime(page) === t0, 'the clock ran upright');
      let a = await audio(page);
      assert(a.music.paused && a.context !== 'running', 'music upright: ' + JSON.stringify(a));
      const text = await page.evaluate(() => document.getElementById('turn').innerText.trim());
      assert(text === '', 'the picture has words: ' + text);
      await page.setViewportSize({ width: 844, height: 390 });
      await until(page, () => !document.getElementById('turn').classList.contains('open'));
      await page.waitForTimeout(400);
      assert(await gameTime(page) > t0, 'the clock stayed stopped');
      a = await audio(page);
      assert(!a.music.paused && a.music.playing, 'music turned back: ' + JSON.stringify(a));
      // Opened upright, the page shows the picture from the start and the game waits.
      await page.setViewportSize({ width: 390, height: 844 });
      await page.reload();
      await until(page, () => window.vellomarFirstFrame !== null && document.getElementById('turn').classList.contains('open'));
      const t1 = await gameTime(page);
      await page.waitForTimeout(400);
      assert(await gameTime(page) === t1, 'the clock ran on a page opened upright');
    });
  },

  'without WebGL the page shows a picture and a line for the grown-up, not an endless bar': async ({ page, url }) => {
    await page.addInitScript(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
      };
    });
    await page.goto(url + '?sw=0');
    await until(page, () => document.getElementById('notice').classList.contains('open'));
    const line = await page.textContent('#notice-line');
    assert(line.includes('cannot draw the game'), line);
    assert(await page.isVisible('#notice svg') && !(await page.isVisible('#progress')), 'the picture or the bar');
  },

  'a bad address setting shows its reason on the page': async ({ page, url }) => {
    const cases = [['size=abc', '--size wants WxH'], ['start=NoScene', "no scene class named 'NoScene'"],
      ['cow=7', '--cow wants 1, 2 or 3'], ['ads=sometimes', '--ads wants none']];
    for (const [q, why] of cases) {
      await page.goto(url + '?sw=0&' + q);
      await until(page, () => document.getElementById('notice').classList.contains('open'));
      const line = await page.textContent('#notice-line');
      assert(line.includes(why), q + ': ' + line);
      assert(!(await page.isVisible('#progress')), q + ': the bar still shows');
    }
  },

  'installable: icons of 192 and 512 px, a maskable one kept to the safe circle, and the manifest\'s fields': async ({ page, url }) => {
    await page.goto(url + '?sw=0');
    const m = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    for (const k of ['id', 'start_url', 'scope', 'theme_color', 'background_color'])
      assert(typeof m[k] === 'string' && m[k], 'manifest without ' + k);
    const want = [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']];
    for (const [sizes, purpose] of want)
      assert(m.icons.some((i) => i.sizes === sizes && i.purpose === purpose), `no ${purpose} icon of ${sizes}`);
    const looks = (await measurePictures(page, m.icons.map((i) => i.src), (images) => images.map((p) => {
      // Outside the central circle of 80% a maskable icon is its background alone, edge to edge.
      const d = p.data, bg = [d[0], d[1], d[2]];
      let outside = 0, off = 0;
      const r = 0.4 * p.width, mid = p.width / 2;
      for (let y = 0; y < p.height; ++y) for (let x = 0; x < p.width; ++x) {
        if (Math.hypot(x + 0.5 - mid, y + 0.5 - mid) <= r) continue;
        ++outside;
        const k = 4 * (y * p.width + x);
        if (Math.abs(d[k] - bg[0]) + Math.abs(d[k + 1] - bg[1]) + Math.abs(d[k + 2] - bg[2]) > 6 || d[k + 3] !== 255) ++off;
      }
      return { w: p.width, h: p.height, off: off / outside };
    }))).map((l, i) => ({ ...l, sizes: m.icons[i].sizes, purpose: m.icons[i].purpose }));
    for (const l of looks) assert(l.sizes === `${l.w}x${l.h}`, 'an icon of the wrong size: ' + JSON.stringify(l));
    const mask = looks.find((l) => l.purpose === 'maskable');
    assert(mask.off === 0, 'the maskable icon draws outside its safe circle: ' + JSON.stringify(mask));
  },
});
