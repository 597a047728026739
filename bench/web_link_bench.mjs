// The web build over a slow link of our own: a proxy on 127.0.0.1 between Chromium and the site's
// server that holds each direction to a link's rate (shared by all connections, as one radio is)
// and delays every chunk by half the round trip. For each link, with the offline copy's worker on
// and off, a first visit: the title's first frame from navigation, a tap on Play at once and the
// time to the cow selection, and the bytes that crossed the link before the title.
// Usage: node bench/web_link_bench.mjs SITE
import net from 'node:net';
import { serve, launch, until } from '../tests/web/harness.mjs';

const site = process.argv[2];
// The mobile profile of the usual web audits, and a fair 4G.
const LINKS = [
  { name: '1.6 Mbit/s, 150 ms', down: 1.6e6, up: 0.75e6, rtt: 150 },
  { name: '9 Mbit/s, 60 ms', down: 9e6, up: 1.5e6, rtt: 60 },
];
const PLAY = { x: 827.6, y: 640 - 276.8 };

// One direction of the link: chunks leave in order, no faster than the rate, half a round trip late.
function pipe(rate, delay, count) {
  let free = 0;
  return (from, to) => {
    let last = Promise.resolve();
    from.on('data', (chunk) => {
      const now = performance.now();
      const start = Math.max(now, free);
      free = start + (chunk.length * 8 * 1000) / rate;
      const at = free + delay;
      from.pause();
      // Reading goes on only once this chunk is through the link's queue.
      setTimeout(() => from.resume(), Math.max(0, free - now));
      last = last.then(() => new Promise((r) => setTimeout(r, Math.max(0, at - performance.now())))).then(() => {
        if (count) count(chunk.length, performance.timeOrigin + performance.now());
        if (!to.destroyed) to.write(chunk);
      });
    });
    from.on('end', () => last.then(() => to.end()));
    from.on('error', () => to.destroy());
  };
}

function proxy(target, link) {
  const received = [];  // [epoch ms, bytes] that reached the browser
  const down = pipe(link.down, link.rtt / 2, (n, t) => received.push([t, n]));
  const up = pipe(link.up, link.rtt / 2);
  const server = net.createServer((client) => {
    const upstream = net.connect(target.port, '127.0.0.1');
    up(client, upstream);
    down(upstream, client);
    client.on('close', () => upstream.destroy());
    upstream.on('close', () => client.destroy());
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    bytesBefore: (t) => received.filter((r) => r[0] <= t).reduce((s, r) => s + r[1], 0),
    close: () => new Promise((r) => server.close(r)),
  })));
}

const server = await serve(site);
const browser = await launch();
const rows = [];
try {
  for (const link of LINKS) {
    for (const worker of [true, false]) {
      const p = await proxy(new URL(server.url), link);
      const context = await browser.newContext({ viewport: { width: 960, height: 640 }, hasTouch: true });
      const page = await context.newPage();
      await page.goto(p.url + (worker ? '?trace=1' : '?trace=1&sw=0'), { waitUntil: 'commit' });
      await until(page, () => typeof window.vellomarFirstFrame === 'number', null, 120000);
      const first = await page.evaluate(() => [window.vellomarFirstFrame, performance.timeOrigin + window.vellomarFirstFrame]);
      await until(page, () => (window.vellomarTrace || []).some((l) => /"ev":"entered","name":"MainScene"/.test(l)), null, 60000);
      const tapped = await page.evaluate(() => performance.now());
      await page.touchscreen.tap(PLAY.x, PLAY.y);
      await until(page, () => (window.vellomarTrace || []).some((l) => /"ev":"entered","name":"SelectionScene"/.test(l)), null, 180000);
      const selected = await page.evaluate(() => performance.now());
      rows.push(`| ${link.name} | ${worker ? 'on' : 'off'} | ${(first[0] / 1000).toFixed(1)} s | ` +
        `${((selected - tapped) / 1000).toFixed(1)} s | ${(p.bytesBefore(first[1]) / 1e6).toFixed(2)} MB |`);
      await context.close();
      await p.close();
    }
  }
} finally {
  await browser.close();
  await server.stop();
}
console.log('### Web build over a throttled link (a first visit each; a tap on Play as the title shows)');
console.log('');
console.log('| link | offline worker | title\'s first frame | Play → cow selection | bytes on the wire before the title |');
console.log('|---|---|---|---|---|');
rows.forEach((r) => console.log(r));
