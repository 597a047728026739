// The game in the browser played through the browser's own input: the title, a real tap on Play,
// the mouse, two fingers, the first touch starting the sound, the page hidden and shown, Back
// through the history and the exit dialogue, the parent gate before a store page, a file lost on the
// way or slow in coming, a lost GL context, the pictures' decoding, the canvas's fit.
import { run, until, trace, scenes, waitForScene, assert } from './harness.mjs';

// Page points (top left origin) of the title's buttons at 960x640: canvas y counts from the bottom.
const PLAY = { x: 827.6, y: 640 - 276.8 };
const STORE = { x: 900, y: 640 - 192.1 };
const EMPTY = { x: 120, y: 560 };

async function title(page, url, query = '') {
  await page.goto(url + '?trace=1&sw=0' + query);
  await until(page, () => window.vellomarFirstFrame !== null);
  await waitForScene(page, 'MainScene');
}

const gameTime = (page) => page.evaluate(() => Module._vellomar_game_time());
const audio = (page) => page.evaluate(() => Module.vellomarAudio.state());
const isOpen = (page, id) => page.evaluate((id) => document.getElementById(id).classList.contains('open'), id);

async function hide(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

await run({
  'the title shows, and a tap on Play reaches the loading screen and the cow selection': async ({ page, url }) => {
    await title(page, url);
    assert(await page.evaluate(() => getComputedStyle(document.getElementById('progress')).display) === 'none',
      'the page\'s progress bar is still shown');
    await page.touchscreen.tap(PLAY.x, PLAY.y);
    await waitForScene(page, 'LoadScene');
    await waitForScene(page, 'SelectionScene', 60000);
    const events = await trace(page);
    assert(JSON.stringify(scenes(events)) === '["MainScene","LoadScene","SelectionScene"]', scenes(events));
    const complaints = events.filter((e) => e.ev === 'log' && /^(texture|audio|particles|file)/.test(e.text));
    assert(!complaints.length, 'the game missed files: ' + JSON.stringify(complaints));
  },

  'the mouse is a finger too': async ({ page, url }) => {
    await title(page, url);
    await page.mouse.click(PLAY.x, PLAY.y);
    await waitForScene(page, 'LoadScene');
  },

  'two fingers at once: the second one\'s tap on Play counts while the first is held': async ({ page, context, url }) => {
    await title(page, url);
    const cdp = await context.newCDPSession(page);
    const first = { x: EMPTY.x, y: EMPTY.y, id: 7 }, second = { x: PLAY.x, y: PLAY.y, id: 8 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first] });
    await page.waitForTimeout(100);
    assert(!scenes(await trace(page), 'scene').includes('LoadScene'), 'the first finger played');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first, second] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [first] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await waitForScene(page, 'LoadScene');
  },

  'the fingers of one touch event reach the game as one report': async ({ page, url }) => {
    await title(page, url);
    // More fingers than one report carries (and than the browser's own input takes: the event is
    // made in the page), all in one event down and one up: the game says twice that it took the
    // first ones. Reported a finger at a time, it would say nothing.
    await page.evaluate(([x, y]) => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      const touches = Array.from({ length: 17 }, (_, i) => new Touch({
        identifier: 20 + i, target: c, clientX: r.left + x + (i % 6) * 4, clientY: r.top + y + Math.floor(i / 6) * 4 }));
      const send = (type, list) => c.dispatchEvent(new TouchEvent(type, {
        bubbles: true, cancelable: true, touches: type === 'touchend' ? [] : list, targetTouches: type === 'touchend' ? [] : list,
        changedTouches: list }));
      send('touchstart', touches);
      send('touchend', touches);
    }, [EMPTY.x, EMPTY.y]);
    await until(page, () => (window.vellomarTrace || []).filter((l) => l.includes('in one report')).length >= 2);
    const said = (await trace(page)).filter((e) => e.ev === 'log' && /in one report/.test(e.text)).map((e) => e.text);
    assert(JSON.stringify(said) === JSON.stringify(Array(2).fill('touches: 17 in one report, the first 16 taken')), JSON.stringify(said));
  },

  'sound starts at the first touch, with what was asked before it': async ({ page, url }) => {
    // The browser's rule for sound, kept strictly: a test's own calls into the page count as a
    // user's gesture, so the page's audio context may start only from inside real input.
    await page.addInitScript(() => {
      const Real = window.AudioContext;
      let inInput = false;
      for (const t of ['touchstart', 'touchend', 'mousedown', 'pointerup', 'keydown'])
        window.addEventListener(t, () => { inInput = true; setTimeout(() => { inInput = false; }, 0); }, true);
      window.AudioContext = class extends Real {
        constructor(...a) { super(...a); this.suspend(); }
        resume() { return inInput ? super.resume() : Promise.resolve(); }
      };
    });
    await title(page, url);
    await page.waitForTimeout(300);
    let a = await audio(page);
    // No sound before a touch: the audio context is made at the first one.
    assert(a.context === 'none', 'an audio context before any touch: ' + JSON.stringify(a));
    assert(a.music && a.music.path.endsWith('background2.mp3'), 'no title music asked for: ' + JSON.stringify(a));
    await page.touchscreen.tap(EMPTY.x, EMPTY.y);
    await until(page, () => Module.vellomarAudio.state().context === 'running');
    // The music and the moo, both asked for before the touch, play.
    await until(page, () => Module.vellomarAudio.state().started >= 2);
    a = await audio(page);
    assert(a.music.playing && a.effects >= 1, JSON.stringify(a));
  },

  'the page hidden stops the clock and the music; shown, both go on': async ({ page, url }) => {
    await title(page, url);
    await page.touchscreen.tap(EMPTY.x, EMPTY.y);
    await until(page, () => Module.vellomarAudio.state().music && Module.vellomarAudio.state().music.playing);
    await hide(page, true);
    const t0 = await gameTime(page);
    await page.waitForTimeout(500);
    assert(await gameTime(page) === t0, 'the clock ran while hidden');
    let a = await audio(page);
    assert(a.music.paused && !a.music.playing && a.context !== 'running', 'music while hidden: ' + JSON.stringify(a));
    await hide(page, false);
    await page.waitForTimeout(500);
    const t1 = await gameTime(page);
    assert(t1 > t0 && t1 - t0 < 0.9, `the clock after showing: ${t0} -> ${t1}`);
    a = await audio(page);
    assert(!a.music.paused && a.music.playing, 'music when shown: ' + JSON.stringify(a));
    const evs = (await trace(page)).map((e) => e.ev);
    assert(evs.includes('musicPause') && evs.includes('musicResume'), evs.join(','));
  },

  'Back through the history asks whether to leave; No stays, Yes returns to the title': async ({ page, url }) => {
    await title(page, url);
    const address = page.url();
    await page.goBack();
    await until(page, () => document.getElementById('exit').classList.contains('open'));
    assert(page.url() === address, 'Back left the page: ' + page.url());
    await page.click('#exit-no');
    assert(!(await isOpen(page, 'exit')), 'No kept the dialogue');
    await page.keyboard.press('Escape');
    await until(page, () => document.getElementById('exit').classList.contains('open'));
    await page.click('#exit-yes');
    await until(page, () => window.vellomarTrace.filter((l) => JSON.parse(l).ev === 'scene').length === 2);
    assert(JSON.stringify(scenes(await trace(page), 'scene')) === '["MainScene","MainScene"]', 'not the title again');
  },

  'the parent gate opens nothing without its answer': async ({ page, context, url }) => {
    // A new tab is known before its first navigation: its address is read once it has one.
    const opened = [];
    const urls = () => opened.map((p) => p.url());
    await context.route(/^https?:\/\/(?!127\.0\.0\.1)/, (r) => r.fulfill({ body: 'a store page' }));
    context.on('page', (p) => opened.push(p));
    await title(page, url);
    const words = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
    const answer = async () => (await page.textContent('#gate-words')).split(', ').map((w) => words.indexOf(w));
    // A wrong digit, then Cancel, then the right digits after a wrong one: nothing.
    await page.touchscreen.tap(STORE.x, STORE.y);
    await until(page, () => document.getElementById('gate').classList.contains('open'));
    const a = await answer();
    await page.click(`#gate-keys [data-digit="${(a[0] + 1) % 10}"]`);
    assert(!(await isOpen(page, 'gate')), 'a wrong digit kept the gate');
    await page.touchscreen.tap(STORE.x, STORE.y);
    await until(page, () => document.getElementById('gate').classList.contains('open'));
    await page.click('#gate-cancel');
    await page.waitForTimeout(300);
    assert(opened.length === 0, 'opened: ' + urls());
    // The answer opens the store page in a new tab.
    await page.touchscreen.tap(STORE.x, STORE.y);
    await until(page, () => document.getElementById('gate').classList.contains('open'));
    for (const d of await answer()) await page.click(`#gate-keys [data-digit="${d}"]`);
    await until(page, () => !document.getElementById('gate').classList.contains('open'));
    const deadline = Date.now() + 5000;
    while (!opened.length && Date.now() < deadline) await page.waitForTimeout(50);
    const store = /^https:\/\/[^/]+\/store\/apps\//;
    if (opened.length) await opened[0].waitForURL(store, { waitUntil: 'commit', timeout: 5000 }).catch(() => {});
    assert(opened.length === 1 && store.test(opened[0].url()), 'opened: ' + urls());
    assert(page.url().startsWith(url), 'the game\'s page left');
  },

  'a file missing or broken over the network is logged with its path and the title still plays': async ({ page, url }) => {
    await page.route('**/assets/atlas/MainScene-0.png', (r) => r.fulfill({ status: 404, body: 'not here' }));
    await page.route('**/assets/CowSoundParticels/background2.mp3', (r) => r.fulfill({ body: '<html>a page</html>', contentType: 'text/html' }));
    await title(page, url);
    await page.touchscreen.tap(EMPTY.x, EMPTY.y);
    await until(page, () => window.vellomarTrace.some((l) => l.includes('cannot decode sound')));
    assert(page.logs.some((l) => l === "web: cannot fetch asset 'atlas/MainScene-0.png': HTTP 404"), 'the 404 was not logged');
    const logs = (await trace(page)).filter((e) => e.ev === 'log').map((e) => e.text);
    assert(logs.some((l) => l.includes('/assets/CowSoundParticels/background2.mp3')), logs.join('; '));
    await page.touchscreen.tap(PLAY.x, PLAY.y);
    await waitForScene(page, 'LoadScene');
  },

  'on a slow network a tap waits for the files of the scenes it leads to': async ({ page, url }) => {
    // The loading screen's files come late; the title is there long before.
    let released = false;
    await page.route('**/assets/atlas/LoadScene-*.png', async (r) => {
      await new Promise((ok) => setTimeout(ok, 2500));
      released = true;
      await r.continue();
    });
    await title(page, url);
    await page.touchscreen.tap(PLAY.x, PLAY.y);
    await waitForScene(page, 'LoadScene');
    assert(released, 'the loading screen came before its files');
    const complaints = (await trace(page)).filter((e) => e.ev === 'log' && /^(texture|file)/.test(e.text));
    assert(!complaints.length, 'the game missed files: ' + JSON.stringify(complaints));
  },

  'a lost WebGL context comes back with every picture, and the game goes on': async ({ page, url }) => {
    await title(page, url);
    const shot = async () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
      // Read in the frame after the game drew: the middle row's colours, a coarse look at the picture.
      const c = document.getElementById('canvas');
      const g = document.createElement('canvas');
      g.width = 96;
      g.height = 64;
      g.getContext('2d').drawImage(c, 0, 0, 96, 64);
      resolve(Array.from(g.getContext('2d').getImageData(0, 0, 96, 64).data));
    })));
    const before = await shot();
    await page.evaluate(() => {
      window.loseContext = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await page.waitForTimeout(200);
    await page.evaluate(() => window.loseContext.restoreContext());
    await until(page, () => window.vellomarTrace.some((l) => l.includes('the WebGL context is back')));
    await page.waitForTimeout(300);
    const after = await shot();
    let sum = 0;
    for (let i = 0; i < before.length; i += 4) sum += Math.abs(before[i] - after[i]) + Math.abs(before[i + 1] - after[i + 1]) + Math.abs(before[i + 2] - after[i + 2]);
    const mean = sum / (before.length / 4 * 3);
    assert(mean < 20, 'the title after the context came back differs by ' + mean.toFixed(1) + ' a channel');
    await page.touchscreen.tap(PLAY.x, PLAY.y);
    await waitForScene(page, 'LoadScene');
  },

  'the browser decodes the pictures, with the same pixels as the game thread\'s decoder': async ({ page, url }) => {
    await title(page, url);
    // The title's pages came by the browser's decoder, none on the page's thread.
    const first = await page.evaluate(() => ({ ...Module.vellomarPictures }));
    assert(first.decoded >= 1 && first.onGameThread === 0, 'before the first frame: ' + JSON.stringify(first));
    await page.waitForTimeout(2000);  // more of the folder arrives while the title plays
    const r = await page.evaluate(async () => {
      const files = [];
      const walk = (dir) => FS.readdir(dir).forEach((f) => {
        if (f === '.' || f === '..') return;
        const p = dir + '/' + f;
        if (FS.isDir(FS.stat(p).mode)) walk(p);
        else if (p.endsWith('.png')) files.push(p.slice('/assets/'.length));
      });
      walk('/assets');
      const out = { files: files.length, pages: 0, translucent: 0, bad: [] };
      for (const f of files) {
        const ptr = ccall('vellomar_picture_on_game_thread', 'number', ['string'], [f]);
        if (!ptr) continue;  // a file the game's checks refuse is never given to the browser
        const w = Module.HEAP32[ptr >> 2], h = Module.HEAP32[(ptr >> 2) + 1];
        const ours = Module.HEAPU8.slice(ptr + 8, ptr + 8 + w * h * 4);
        const theirs = await Module.vellomarPictures.decode(FS.readFile('/assets/' + f));
        if (f.startsWith('atlas/')) ++out.pages;
        let differ = 0, partly = 0;
        for (let i = 0; i < ours.length; ++i) if (ours[i] !== theirs.rgba[i]) ++differ;
        for (let i = 3; i < ours.length; i += 4) if (ours[i] > 0 && ours[i] < 255) ++partly;
        if (partly) ++out.translucent;
        if (theirs.w !== w || theirs.h !== h || differ) out.bad.push(`${f}: ${theirs.w}x${theirs.h} against ${w}x${h}, ${differ} bytes differ`);
      }
      return out;
    });
    assert(r.pages >= 2 && r.translucent >= 2, 'too few pictures to compare: ' + JSON.stringify(r));
    assert(!r.bad.length, JSON.stringify(r));
    const later = await page.evaluate(() => Module.vellomarPictures.onGameThread);
    assert(later === 0, later + ' pictures decoded on the page\'s thread while the title played');
  },

  'a desktop window keeps the design\'s shape, letterboxed, its buffer no larger than the pictures fill, through resizes': async ({ browser, url }) => {
    // A mouse's window (a touch screen held upright shows the turned phone instead).
    const context = await browser.newContext({ viewport: { width: 1200, height: 600 }, deviceScaleFactor: 2, hasTouch: false });
    try {
      const page = await context.newPage();
      await title(page, url);
      const box = () => page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return { x: r.left, y: r.top, w: r.width, h: r.height, pw: c.width, ph: c.height, scroll: document.scrollingElement.scrollHeight };
      });
      let b = await box();
      // 1800x1200 under it: no more than the pictures fill.
      assert(b.w === 900 && b.h === 600 && b.x === 150 && b.y === 0 && b.pw === 960 && b.ph === 640, JSON.stringify(b));
      await page.setViewportSize({ width: 600, height: 1000 });  // a tall window
      await until(page, () => document.getElementById('canvas').getBoundingClientRect().width === 600);
      b = await box();
      assert(b.w === 600 && b.h === 400 && b.y === 300 && b.ph === 640 && b.scroll <= 1000, JSON.stringify(b));
      assert(!(await isOpen(page, 'turn')), 'a desktop window shows the turned phone');
      // A click still lands on Play where it is drawn.
      await page.mouse.click(PLAY.x * 600 / 960, 300 + PLAY.y * 400 / 640);
      await waitForScene(page, 'LoadScene');
    } finally {
      await context.close();
    }
  },
});
