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
const path1 = [[840, 488]];
for (let i = 0; i < 40; i++) path1.push([150 + (i % 8) * 60, 120 + Math.floor(i / 8) * 50]);
await drag(path1);
await shot('5-wash-wiping');
await touch('touchEnd');
await page.waitForTimeout(1500);
await shot('6-wash-after-wipe');
console.log('box', JSON.stringify(box));
await browser.close();
await server.stop();
