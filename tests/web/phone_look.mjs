// Not a test: plays the start of the farm chapter at a phone's size with real touches and keeps
// screenshots, for looking at (node tests/web/phone_look.mjs OUTDIR).
import path from 'node:path';
import { launch, root, serve, waitForScene } from './harness.mjs';

const out = process.argv[2] || '/tmp/phone';
const W = 844, H = 390;
const server = await serve(path.join(root, 'build/web/site'));
const browser = await launch();
const context = await browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
const page = await context.newPage();
page.on('console', (m) => console.log('page:', m.text()));
await page.goto(server.url + '?trace=1');
const box = await page.locator('canvas').boundingBox();
// Canvas points (origin lower left, 960x640) to the page's.
const at = (x, y) => ({ x: box.x + x * box.width / 960, y: box.y + (640 - y) * box.height / 640 });
const cdp = await context.newCDPSession(page);
const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
async function drag(points, frames = 2) {
  await touch('touchStart', at(...points[0]));
  for (const p of points.slice(1)) { await touch('touchMove', at(...p)); await page.waitForTimeout(16 * frames); }
}
const shot = (n) => page.screenshot({ path: `${out}/${n}.png` });
const tap = async (x, y) => { const p = at(x, y); await page.touchscreen.tap(p.x, p.y); };

await waitForScene(page, 'MainScene');
await page.waitForTimeout(1500);
await shot('1-title');
await tap(827.6, 276.8);
await waitForScene(page, 'SelectionScene', 60000);
await page.waitForTimeout(3500);
await shot('2-selection');
await tap(611, 360);
await page.waitForTimeout(1500);
await shot('3-chosen');
await waitForScene(page, 'WashScene', 60000);
await page.waitForTimeout(17000);
await shot('4-wash');
// The washing's five stages with real drags, at the places the chapter test uses, then Next to the vet.
const CLOTH = [840.141, 488.5], BRUSH = [846.9, 360.5], SPONGE = [811.41, 262.5], SHOWER = [816, 62];
const DIRT = [[123.5, 68.5], [152.3, 166.5], [280.7, 188.5], [324.6, 300.5], [89.7, 380.5], [241.8, 330.5], [203, 266.5]];
const INSECTS = [[177.6, 218.5], [344.9, 126.5], [81.3, 288.5], [270.6, 288.5], [211.4, 66.5], [263.8, 354.5], [169.2, 390.5], [111.7, 158.5]];
const LATHER = Array.from({ length: 205 }, (_, i) => [305 + i, 264]);
async function stroke(points, frames = 2, shotName = null) {
  await drag(points, frames);
  if (shotName) await shot(shotName);
  await touch('touchEnd');
}
await stroke([CLOTH, ...DIRT], 6, '5-wash-cloth');
await page.waitForTimeout(1300);
await stroke([BRUSH, ...INSECTS], 6, '6-wash-brush');
await page.waitForTimeout(1300);
await stroke([SPONGE, ...LATHER], 1, '7-wash-sponge');
await page.waitForTimeout(600);
await stroke([SHOWER, [600, 264], [300, 264]], 20, '8-wash-shower');
await page.waitForTimeout(800);
await stroke([CLOTH, [429.4, 356]], 10, '9-wash-dry');
await page.waitForTimeout(1500);
await shot('10-wash-done');
await tap(890.64, 580.33);
await waitForScene(page, 'VeternaityScene', 60000);
await page.waitForTimeout(2500);
await shot('11-vet');
console.log('box', JSON.stringify(box));
await browser.close();
await server.stop();
