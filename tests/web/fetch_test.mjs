// The page's fetching of the assets: a later start scene's own pictures before its first frame, a
// few requests at a time in the order the game needs them, and a tap on the title waiting only for
// the loading screen's and the cow selection's files.
import path from 'node:path';
import { run, until, trace, waitForScene, siteCopy, requests, assert, measurePictures } from './harness.mjs';

const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const complaints = (events) => events.filter((e) => e.ev === 'log' && /^(texture|file)/.test(e.text));

// The asset requests the page made, from the server's log, each with its group's scene.
function assetRequests(log, list) {
  const sceneOf = {};
  list.groups.forEach((g) => g.files.concat(g.sounds || []).forEach((f) => {
    sceneOf['/assets/' + f[0].split('/').map(encodeURIComponent).join('/')] = g.scene;
  }));
  return requests(log).filter((r) => r.path in sceneOf).map((r) => ({ ...r, scene: sceneOf[r.path] }));
}

// The most requests of `rs` under way at one instant.
function mostAtOnce(rs) {
  const edges = rs.flatMap((r) => [[r.t0, 1], [r.t1, -1]]).sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  let now = 0, most = 0;
  for (const [, d] of edges) most = Math.max(most, now += d);
  return most;
}

// Runs `f({ copy, list, page })` on a phone-sized page over a copy of the site (its server logs
// the requests), then closes both.
async function onPhone(browser, site, f) {
  const copy = await siteCopy(site);
  const context = await browser.newContext(PHONE);
  try {
    const list = JSON.parse(await (await fetch(copy.url + 'assets.json')).text());
    const page = await context.newPage();
    await f({ copy, list, page });
  } finally {
    await context.close();
    await copy.stop();
  }
}
const open = async (page, url) => {
  await page.goto(url);
  await until(page, () => window.vellomarFirstFrame !== null);
};

// Pixels of the magenta checker that stands in for a missing picture, on the page as shown.
async function checkerPixels(page) {
  const shot = 'data:image/png;base64,' + (await page.screenshot()).toString('base64');
  return measurePictures(page, [shot], ([img]) => {
    let n = 0;
    for (let i = 0; i < img.data.length; i += 4) n += img.data[i] > 240 && img.data[i + 1] < 16 && img.data[i + 2] > 240;
    return n;
  });
}
const entered = (events, name) => events.filter((e) => e.ev === 'entered' && e.name === name).length;

// Page points of the title's Play button at 844x390: the 960x640 design fitted to the height.
const PLAY = { x: (844 - 390 * 1.5) / 2 + 827.6 * 390 / 640, y: (640 - 276.8) * 390 / 640 };

await run({
  'a tap on Play waits for the loading screen and the cow selection only, the rest held on the way': ({ browser, site }) =>
    onPhone(browser, site, async ({ copy, list, page }) => {
      const later = new Set(list.groups.slice(3, -1).flatMap((g) => g.files.map((f) => f[0])));
      assert(list.groups[1].scene === 'LoadScene' && list.groups[2].scene === 'SelectionScene', 'story order changed');
      const held = [];
      await page.route('**/assets/**', (route) => {
        const rel = decodeURIComponent(new URL(route.request().url()).pathname.replace(/^\/assets\//, ''));
        if (later.has(rel)) held.push(route);
        else route.continue();
      });
      await open(page, copy.url + '?trace=1&sw=0');
      await waitForScene(page, 'MainScene');
      await page.touchscreen.tap(PLAY.x, PLAY.y);
      await waitForScene(page, 'LoadScene', 15000);
      await waitForScene(page, 'SelectionScene', 30000);
      assert(held.length > 0, 'nothing held: the case shows nothing');
      const bad = complaints(await trace(page));
      assert(!bad.length, 'the cow selection drew without its files: ' + JSON.stringify(bad.slice(0, 3)));
    }),

  'a picture that came after its scene was made shows in the next scene that draws it, not the checker': ({ browser, site }) =>
    onPhone(browser, site, async ({ copy, list, page }) => {
      assert(list.groups[2].scene === 'SelectionScene', 'story order changed');
      const selection = new Set(list.groups[2].files.map((f) => f[0]));
      const held = [];
      let holding = true;
      await page.route('**/assets/**', (route) => {
        const rel = decodeURIComponent(new URL(route.request().url()).pathname.replace(/^\/assets\//, ''));
        if (holding && selection.has(rel)) held.push(route);
        else route.continue();
      });
      // The loading screen goes on to the cow selection by itself, its files in or not.
      await open(page, copy.url + '?trace=1&sw=0&start=LoadScene');
      await waitForScene(page, 'SelectionScene', 30000);
      await page.waitForTimeout(500);
      const missing = complaints(await trace(page)).filter((e) => /missing picture/.test(e.text));
      assert(missing.length > 0 && held.length > 0, 'the selection had its files: the case shows nothing');
      const early = await checkerPixels(page);
      assert(early > 1000, `only ${early} checker pixels in place of the pictures still on the way`);
      holding = false;
      await Promise.all(held.map((r) => r.continue()));
      await until(page, () => window.vellomarAssetsDone, undefined, 60000);
      // Back to where the page started: the loading screen, which goes on to the selection again.
      await page.evaluate(() => Module._vellomar_exit_to_title());
      await until(page, () => window.vellomarTrace.filter((l) => {
        const e = JSON.parse(l);
        return e.ev === 'entered' && e.name === 'SelectionScene';
      }).length > 1, undefined, 30000);
      await page.waitForTimeout(1000);
      const late = await checkerPixels(page);
      assert(late === 0, `${late} checker pixels in the cow selection made after its files came (${early} before)`);
      assert(entered(await trace(page), 'SelectionScene') === 2, 'the cow selection was not made again');
    }),

  'a later start scene draws its own pictures from its first frame, on a phone': async ({ browser, site }) => {
    for (const start of ['VeternaityScene', 'MilkPackingScene']) {
      await onPhone(browser, site, async ({ copy, page }) => {
        await open(page, copy.url + '?trace=1&sw=0&start=' + start);
        await waitForScene(page, start, 5000);
        await page.waitForTimeout(1000);
        const bad = complaints(await trace(page));
        assert(!bad.length, start + ' drew without its files: ' + JSON.stringify(bad.slice(0, 3)));
      });
    }
  },

  'assets come a few at a time, the next scenes first, every one of them in the end': ({ browser, site }) =>
    onPhone(browser, site, async ({ copy, list, page }) => {
      await open(page, copy.url + '?trace=1&sw=0');
      await until(page, () => window.vellomarAssetsDone, undefined, 60000);
      const rs = assetRequests(copy.log, list);
      const every = list.groups.flatMap((g) => g.files.concat(g.sounds || [])).length;
      assert(rs.length === every, `${rs.length} asset requests for ${every} files`);
      const most = mostAtOnce(rs);
      assert(most <= 4, `${most} asset requests at once`);
      // Each scene's files start only once the previous scenes' have started (the server sees the
      // few under way at once in any order); the folder's rest comes last.
      const order = list.groups.map((g) => g.scene);
      rs.sort((a, b) => a.t0 - b.t0);
      const firstAt = {}, lastAt = {};
      rs.forEach((r, k) => {
        firstAt[r.scene] = Math.min(firstAt[r.scene] ?? Infinity, k);
        lastAt[r.scene] = Math.max(lastAt[r.scene] ?? -Infinity, k);
      });
      const seen = JSON.stringify(rs.map((r) => r.scene).filter((x, k, a) => x !== a[k - 1]));
      for (let i = 1; i < order.length; ++i) {
        assert(firstAt[order[i]] > lastAt[order[i - 1]] - 4,
          `${order[i]}'s files started long before ${order[i - 1]}'s were all asked for: ${seen}`);
      }
    }),
});
