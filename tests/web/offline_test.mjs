// What the page keeps: the whole game for offline play after the first visit (the service worker),
// an update served whole or not at all, and the snapshot in the browser's storage across a reload,
// offered to grown-ups behind the parent gate. Usage: node offline_test.mjs WORK (the folder
// tests/web/chain_script.py wrote: its snapshot.txt).
import fs from 'node:fs';
import path from 'node:path';
import { run, until, trace, waitForScene, assert, siteCopy, changeFile, listedFiles, snapshot, passGate } from './harness.mjs';

const work = process.argv[2];
const PLAY = { x: 827.6, y: 640 - 276.8 };

// The page is the worker's and its copy is whole.
async function kept(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await until(page, () => navigator.serviceWorker.controller !== null && window.vellomarOffline.state === 'ready', null, 60000);
}

await run({
  'after the first visit the game plays with the network off': async ({ page, context, url }) => {
    await page.goto(url);
    await until(page, () => window.vellomarFirstFrame !== null);
    await kept(page);
    // The first visit's own fetches end before the network goes: one still on the way would fail
    // and be logged by that page, not the offline one. Only the offline page's lines count.
    await until(page, () => window.vellomarAssetsDone, null, 60000);
    await context.setOffline(true);
    page.logs.length = 0;
    await page.goto(url + '?trace=1');
    await until(page, () => window.vellomarFirstFrame !== null);
    await waitForScene(page, 'MainScene');
    await page.touchscreen.tap(PLAY.x, PLAY.y);
    await waitForScene(page, 'SelectionScene', 60000);
    const missed = page.logs.filter((l) => /cannot fetch|texture:|audio:/.test(l));
    assert(!missed.length, 'offline, the page missed: ' + missed.slice(0, 5));
  },

  'a new build is taken whole, only once the old one\'s pages are closed; one that cannot be kept is said': async ({ browser, url, site }) => {
    const server = await siteCopy(site);
    const dir = server.dir;
    const context = await browser.newContext({ viewport: { width: 960, height: 640 } });
    try {
      let page = await context.newPage();
      await page.goto(server.url);
      await until(page, () => window.vellomarFirstFrame !== null);
      await kept(page);
      const old = /const VERSION = '(\w+)'/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
      const bootNow = fs.readFileSync(path.join(dir, 'boot.js'), 'utf8');
      // A new build the server lost a file of cannot be kept: the page hears it, the old copy stays.
      const lost = 'assets/wash scene/tub.png';
      const picture = fs.readFileSync(path.join(dir, lost));
      changeFile(dir, lost, Buffer.from('the next picture'), { version: old + 'a' });
      fs.rmSync(path.join(dir, lost));
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await until(page, () => window.vellomarOffline.state === 'failed', null, 90000);
      const said = await page.evaluate(() => window.vellomarOffline.detail);
      assert(/new version could not be kept/.test(said) && said.includes('tub.png'), said);
      const oldCopy = await page.evaluate(async (name) => (await caches.keys()).includes(name) &&
        (await (await caches.open(name)).keys()).length, 'vellomar-' + old);
      assert(oldCopy === listedFiles(dir).length, 'the old copy: ' + oldCopy);
      changeFile(dir, lost, picture);
      changeFile(dir, 'boot.js', bootNow + '\n// the new build\n', { version: old + 'b' });
      // The open page looks for the update; it installs beside the old one and waits.
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      // (A page function's promise counts as true to waitForFunction: the registration is asked here.)
      for (let t = Date.now(); !(await page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration()).waiting));) {
        assert(Date.now() - t < 60000, 'the new build never waited to take over');
        await page.waitForTimeout(100);
      }
      await page.reload();
      await until(page, () => window.vellomarFirstFrame !== null);
      const boot = await page.evaluate(async () => (await fetch('boot.js')).text());
      assert(!boot.includes('the new build'), 'the old build\'s page got a new file');
      // Once no page of the old build is open the new one takes over: a later visit gets it whole.
      let now = null;
      for (let visit = 0; visit < 3 && !(now && now.boot.includes('the new build')); ++visit) {
        await page.close();
        page = await context.newPage();
        await page.goto(server.url);
        await until(page, () => window.vellomarFirstFrame !== null);
        now = await page.evaluate(async () => ({
          boot: await (await fetch('boot.js')).text(),
          caches: await caches.keys(),
        }));
      }
      assert(now.boot.includes('the new build'), 'the new build was not taken');
      assert(JSON.stringify(now.caches) === JSON.stringify(['vellomar-' + old + 'b']), 'caches: ' + now.caches);
    } finally {
      await context.close();
      await server.stop();
    }
  },

  'the snapshot survives a reload; grown-ups get it behind the gate, and the next one replaces it': async ({ page, url }) => {
    const first = await snapshot(page, url, work);
    assert(!first.err && JSON.stringify(first.logs) === JSON.stringify(['File doest not exist at path......creating it...']), JSON.stringify(first));
    await page.goto(url + '?sw=0');
    await until(page, () => window.vellomarFirstFrame !== null);
    // A wrong answer at the gate shows nothing.
    await page.click('#corner');
    await until(page, () => document.getElementById('gate').classList.contains('open'));
    await page.click('#gate-cancel');
    assert(!(await page.evaluate(() => document.getElementById('grownups').classList.contains('open'))), 'no gate');
    await page.click('#corner');
    await passGate(page);
    await until(page, () => document.getElementById('grownups').classList.contains('open'));
    const png = await page.evaluate(async () => {
      const a = document.getElementById('grownups-download');
      if (a.style.display === 'none') return null;
      const img = new Image();
      img.src = a.href;
      await img.decode();
      return [a.getAttribute('download'), img.width, img.height];
    });
    assert(JSON.stringify(png) === '["screenshot.png",960,640]', 'download: ' + JSON.stringify(png));
    const second = await snapshot(page, url, work);
    assert(!second.err && JSON.stringify(second.logs) === JSON.stringify(['File alreay exist deleting previous first']), JSON.stringify(second));
  },
});
