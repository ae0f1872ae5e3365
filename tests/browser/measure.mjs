// The web build's figures, printed, never asserted (make measure-web):
//   size: every file the game needs, gzip'd as served, beside its raw size;
//   first frame: from navigation to the first drawn frame, cold cache;
//   play: level 1 played by script in Chromium at 412x915 x3, its frame
//     intervals and the main thread's busy seconds per second;
//   throttled: the same under a 4x CPU throttle (a phone's speed), in fps;
//   desktop: the window's --stats of the same script beside them (Xvfb).
import { spawnSync } from 'node:child_process';
import { promises as fs, readFileSync } from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { host, launch, phone, phones, scratch, site } from './harness.mjs';

const win = readFileSync(new URL('./win.script', import.meta.url), 'utf8');
const server = await host(undefined, { '/test/win.script': win });
const browser = await launch();
const round = (value, digits = 1) => (value === undefined || value === null ? '-' : Number(value).toFixed(digits));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};

// When the first frame was drawn, and every animation frame after it.
const sampler = () => {
  window.__frames = [];
  let hooked;
  Object.defineProperty(window, 'brickbreaker', {
    configurable: true,
    get: () => hooked,
    set: (value) => {
      hooked = value;
      value.ready.then(() => (window.__firstFrame = performance.now()));
    },
  });
  const tick = (t) => {
    window.__frames.push(t);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
};

// ---- Size -----------------------------------------------------------------
const worker = await fs.readFile(path.join(site, 'sw.js'), 'utf8');
const kept = JSON.parse(/const FILES = (\[.*\]);/.exec(worker)[1].replace(/'/g, '"')).filter((f) => f !== './');
kept.push('sw.js');
let raw = 0, packed = 0;
console.log('== Size (gzip -9, as served by web/serve.mjs; pictures as they are)');
for (const name of kept) {
  const body = await fs.readFile(path.join(site, name));
  const gz = name.endsWith('.png') ? body.length : zlib.gzipSync(body, { level: 9 }).length;
  raw += body.length;
  packed += gz;
  console.log(`  ${name.padEnd(30)} ${String(body.length).padStart(9)} B  ${String(gz).padStart(9)} B gzip'd`);
}
console.log(`  ${'all'.padEnd(30)} ${String(raw).padStart(9)} B  ${String(packed).padStart(9)} B gzip'd = ${round(packed / 1048576, 2)} MiB (goal <= 2 MB)`);

// ---- First frame, cold ----------------------------------------------------
const firsts = [];
let transferred = 0;
for (let run = 0; run < 5; ++run) {
  const context = await phone(browser, phones.large);
  const page = await context.newPage();
  await page.addInitScript(sampler);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  let bytes = 0;
  cdp.on('Network.loadingFinished', (event) => (bytes += event.encodedDataLength));
  await page.goto(server.url + '?level=1');
  await page.waitForFunction(() => window.__firstFrame !== undefined, null, { timeout: 30000 });
  firsts.push(await page.evaluate(() => window.__firstFrame));
  if (run === 0) transferred = bytes;
  await context.close();
}
console.log('== First frame from a cold cache (navigation to the first drawn frame, 5 runs)');
console.log(`  median ${round(median(firsts), 0)} ms, runs ${firsts.map((t) => round(t, 0)).join(' ')} ms (goal <= 1000 ms)`);
console.log(`  transferred over the network to the first frame: ${transferred} B (${round(transferred / 1048576, 2)} MiB)`);

// ---- Play, then play at a phone's speed -------------------------------------
async function play(throttle) {
  const context = await phone(browser, phones.large);
  const page = await context.newPage();
  await page.addInitScript(sampler);
  const cdp = await context.newCDPSession(page);
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await cdp.send('Performance.enable');
  const busy = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const of = (name) => metrics.find((m) => m.name === name).value;
    return { task: of('TaskDuration'), at: of('Timestamp') };
  };
  await page.goto(server.url + '?level=1&seed=1&script=/test/win.script');
  await page.waitForFunction(() => window.__firstFrame !== undefined, null, { timeout: 60000 });
  const start = await busy();
  const framesFrom = await page.evaluate(() => window.__frames.length);
  // The script ends at the win popup and leaves the game running there.
  const code = await page.waitForFunction(() => window.brickbreaker.shown('WinPopup'), null, { timeout: 180000, polling: 250 })
    .then(() => 'the win popup', () => 'no win popup after 180 s');
  const end = await busy();
  const times = await page.evaluate((from) => window.__frames.slice(from), framesFrom);
  const stats = await page.evaluate(() => window.brickbreaker.stats());
  await context.close();
  const intervals = times.slice(1).map((t, i) => t - times[i]);
  const seconds = end.at - start.at;
  return {
    code, seconds, stats,
    fps: intervals.length / ((times.at(-1) - times[0]) / 1000),
    p50: percentile(intervals, 50), p99: percentile(intervals, 99), max: Math.max(...intervals),
    cpu: (end.task - start.task) / seconds,
  };
}
for (const [name, throttle] of [['Play (412x915 x3)', 1], ['Play under a 4x CPU throttle (412x915 x3)', 4]]) {
  const r = await play(throttle);
  console.log(`== ${name}: level 1 by script to its win popup (${r.code}, ${round(r.seconds)} s)`);
  console.log(`  ${round(r.fps)} fps; animation frame intervals p50 ${round(r.p50)} ms, p99 ${round(r.p99)} ms, max ${round(r.max)} ms`);
  console.log(`  main thread busy ${round(r.cpu, 3)} s per s (DevTools' TaskDuration)`);
  console.log(`  the game's stats(): ${JSON.stringify(r.stats)}`);
}
await browser.close();
await server.close();

// ---- The desktop beside it ------------------------------------------------
const desktop = process.env.BB_DESKTOP;
if (desktop) {
  const folder = await scratch('desktop');
  const script = path.join(folder, 'win.script');
  await fs.writeFile(script, win + 'quit\n');
  const run = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', desktop, '--level', '1', '--seed', '1',
    '--script', script, '--stats', '--no-audio', '--data-dir', path.join(folder, 'data')], { encoding: 'utf8', timeout: 120000 });
  const line = (run.stdout || '').trim().split('\n').filter((l) => l.startsWith('{')).at(-1);
  console.log('== The desktop window, the same script (--stats, under Xvfb)');
  console.log(line ? `  ${line}` : `  no --stats line (exit ${run.status}): ${run.stderr}`);
  await fs.rm(folder, { recursive: true, force: true });
} else {
  console.log('== The desktop: BB_DESKTOP not set (make measure-web sets it)');
}
