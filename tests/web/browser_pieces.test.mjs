// The browser's own pieces in Debian's headless Chromium, on a small page
// of their own (browser_pieces.html): the sound starts at the first touch
// and pauses and mutes as the game asks, at the browser's own rate too; one
// tab holds the game, a second says it is open in another and gets it once
// the first closes; reminders reach the Notifications API only where
// granted (through the page's service worker where it has one), the
// permission asked at a touch; the packed font draws letters. The lines
// starting "measured" are the page's time spent on sound.
//   node browser_pieces.test.mjs BUILD_FOLDER   (exit 77: no Chromium or
//   no playwright-core here)
import assert from 'node:assert/strict';
import { existsSync, promises as fs } from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const built = path.resolve(process.argv[2] || '.');
const chromiumPath = process.env.BB_CHROMIUM || '/usr/bin/chromium';
const modules = process.env.BB_NODE_MODULES || '';
if (!existsSync(chromiumPath) || !existsSync(path.join(modules, 'playwright-core'))) {
  console.log(`skipped: needs Chromium (${chromiumPath}) and playwright-core (in ${modules || 'BB_NODE_MODULES'})`);
  process.exit(77);
}
const { chromium } = createRequire(path.join(modules, 'x.js'))('playwright-core');
const shots = process.env.BB_SHOTS || '';

// The page from the source folder, its module from the build folder.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer(async (req, res) => {
  const name = path.basename(new URL(req.url, 'http://x').pathname) || 'browser_pieces.html';
  const own = name.endsWith('.html') || name === 'browser_pieces_sw.js';
  const file = own ? path.join(here, name) : path.join(built, name);
  try {
    const body = await fs.readFile(file);
    res.writeHead(200, { 'content-type': types[path.extname(name)] || 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/browser_pieces.html`;

// The sandbox needs user namespaces, which a root account in a container has not.
const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({ executablePath: chromiumPath, args });

async function until(what, check, seconds = 10) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
    if (await check()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`waited ${seconds} s for ${what}`);
}

async function open(context) {
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push(`pageerror: ${e.message}`));
  await page.goto(url);
  await until('the module', () => page.evaluate(() => !!window.pieces)).catch((e) => {
    throw new Error(`${e.message}\n${lines.join('\n')}`);
  });
  page.lines = lines;
  return page;
}

const phone = () => browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
const call = (page, fn, ...a) => page.evaluate(([f, a]) => window.pieces[f](...a), [fn, a]);
// Blocks Web Audio pulls in a while: it pulls while it runs, not when held.
async function pulledIn(page, ms) {
  const before = await call(page, 'blocks');
  await page.waitForTimeout(ms);
  return (await call(page, 'blocks')) - before;
}
const LockState = { Asking: 0, Held: 1, HeldElsewhere: 2, NoLocks: 3 };
const Permission = { Unsupported: 0, NotAsked: 1, Granted: 2, Refused: 3 };

const cases = [
  ['the sound starts at the first touch, and pauses and mutes as the game asks', async () => {
    const context = await phone();
    const page = await open(context);
    for (const line of page.lines.filter((l) => l.startsWith('measured:'))) console.log(line);
    await call(page, 'music', 'music/sea');
    await page.waitForTimeout(300);
    assert.equal(await call(page, 'running'), 0, 'no sound before a gesture');
    assert.equal(await call(page, 'blocks'), 0);
    // (Headless Chromium lets a page's script start sound without a
    // gesture, so this shows the sound waits for the touch and starts in
    // it, as a phone's browser requires, not that the browser refuses it.)
    await page.touchscreen.tap(200, 400);
    await until('the audio context to run', async () => (await call(page, 'running')) === 1);
    assert.ok((await pulledIn(page, 400)) > 3, 'Web Audio pulls the mixer');
    await until('the music to sound', async () => (await call(page, 'peak')) > 500);

    await call(page, 'pause', 1);
    await until('the context to hold', async () => (await call(page, 'running')) === 0);
    await page.waitForTimeout(100);
    assert.equal(await pulledIn(page, 400), 0, 'a paused page pulls nothing');
    await call(page, 'pause', 0);
    await until('the context to run again', async () => (await call(page, 'running')) === 1);
    assert.ok((await pulledIn(page, 400)) > 3);

    // Measured, not held to: the page's time spent mixing per second of
    // music with effects over it.
    // As here, and at a phone's speed (Chromium's CPU slowed 4 times).
    const cdp = await context.newCDPSession(page);
    for (const [rate, band] of [[1, 'music/ice'], [4, 'music/forge']]) {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      const busy = () => page.evaluate(() => Module.bbAudio.busyMs);
      const before = await busy(), began = Date.now();
      for (let i = 0; i < 20; i++) {
        await call(page, 'play', i % 2 ? 'brick' : 'paddle');
        await page.waitForTimeout(50);
      }
      const perSecond = (((await busy()) - before) * 1000) / (Date.now() - began);
      // A band's loop is made a phrase per turn of the page's event loop.
      await page.evaluate((clip) => {
        Module.bbAudio.longestTurnMs = 0;
        window.pieces.music(clip);
      }, band);
      await page.waitForTimeout(1500);
      const turn = await page.evaluate(() => Module.bbAudio.longestTurnMs);
      const at = rate === 1 ? 'here' : `at ${rate}x CPU slowdown`;
      console.log(`measured ${at}: mixing ${perSecond.toFixed(1)} ms of the page's thread per second of play; a band's music loop made in turns of at most ${turn.toFixed(0)} ms`);
    }
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });

    await call(page, 'mute', 1, 1);
    await page.waitForTimeout(200);
    await call(page, 'play', 'brick');
    await page.waitForTimeout(200);
    assert.equal(await call(page, 'peak'), 0, 'muted music and effects are silent');
    await call(page, 'mute', 1, 0);
    await call(page, 'play', 'brick');
    await until('the effect to sound', async () => (await call(page, 'peak')) > 500, 3);
    await context.close();
  }],

  ['a browser that will not run at the mixer\'s rate gets the sound at its own', async () => {
    const context = await phone();
    await context.addInitScript(() => {
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor() { super({ sampleRate: 48000 }); }
      };
    });
    const page = await open(context);
    await call(page, 'music', 'music/night');
    await page.touchscreen.tap(200, 400);
    await until('the audio context to run', async () => (await call(page, 'running')) === 1);
    assert.equal(await page.evaluate(() => Module.bbAudio.ctx.sampleRate), 48000);
    assert.ok((await pulledIn(page, 400)) > 3);
    await until('the music to sound', async () => (await call(page, 'peak')) > 500);
    await context.close();
  }],

  ['one tab holds the game; a second says it is open in another, and gets it once that one closes', async () => {
    const context = await phone();
    const first = await open(context);
    await call(first, 'lock', 'brickbreaker');
    await until('the first tab to hold the lock', async () => (await call(first, 'lockState')) === LockState.Held);
    await first.touchscreen.tap(100, 100);
    await until('the first tab\'s sound', async () => (await call(first, 'running')) === 1);

    const second = await open(context);
    await call(second, 'lock', 'brickbreaker');
    await until('the second tab\'s answer', async () => (await call(second, 'lockState')) !== LockState.Asking);
    assert.equal(await call(second, 'lockState'), LockState.HeldElsewhere);
    // The first tab is untouched.
    assert.equal(await call(first, 'lockState'), LockState.Held);
    assert.ok((await pulledIn(first, 300)) > 1, 'the first tab plays on');

    // Asking again while the first plays changes nothing; once it is closed
    // the second gets it. A reload of the playing tab keeps the game there.
    await call(second, 'lock', 'brickbreaker');
    await second.waitForTimeout(200);
    assert.equal(await call(second, 'lockState'), LockState.HeldElsewhere);
    await first.reload();
    await until('the reloaded module', () => first.evaluate(() => !!window.pieces));
    await call(first, 'lock', 'brickbreaker');
    await until('the reloaded tab\'s lock', async () => (await call(first, 'lockState')) === LockState.Held);
    await first.close();
    // The player tries again until the browser has let the closed tab's go.
    await until('the second tab to get the game', async () => {
      await call(second, 'lock', 'brickbreaker');
      await second.waitForTimeout(100);
      return (await call(second, 'lockState')) === LockState.Held;
    });
    // Another browser profile is another player: its own lock.
    const other = await phone();
    const elsewhere = await open(other);
    await call(elsewhere, 'lock', 'brickbreaker');
    await until('the other profile\'s lock', async () => (await call(elsewhere, 'lockState')) === LockState.Held);
    await other.close();
    await context.close();
  }],

  ['reminders reach the Notifications API only where granted', async () => {
    // What the page hands the browser: every notification made, and every
    // ask for the permission, recorded in place of the real ones.
    const spy = () => {
      const made = (window.notificationsMade = []);
      window.permissionAsks = 0;
      const Real = window.Notification;
      const Spy = function (title, options) { made.push({ title, ...options }); };
      Object.defineProperty(Spy, 'permission', { get: () => Real.permission });
      Spy.requestPermission = () => { window.permissionAsks++; return Promise.resolve(Real.permission); };
      window.Notification = Spy;
    };
    const granted = await phone();
    await granted.grantPermissions(['notifications']);
    await granted.addInitScript(spy);
    const page = await open(granted);
    assert.equal(await call(page, 'permission'), Permission.Granted);
    assert.equal(await call(page, 'remind', 'Lives are full', 'Come back and play'), 1);
    const made = await page.evaluate(() => window.notificationsMade);
    assert.equal(made.length, 1);
    assert.equal(made[0].title, 'Lives are full');
    assert.equal(made[0].body, 'Come back and play');
    assert.match(made[0].tag, /^brickbreaker-\d+$/);
    await call(page, 'askPermission');
    await page.touchscreen.tap(50, 50);
    assert.equal(await page.evaluate(() => window.permissionAsks), 0, 'granted: never asked again');
    await granted.close();

    const notAsked = await phone();
    await notAsked.addInitScript(spy);
    const fresh = await open(notAsked);
    assert.equal(await call(fresh, 'permission'), Permission.NotAsked);
    assert.equal(await call(fresh, 'remind', 'Lives are full', 'Come back and play'), 0);
    assert.equal((await fresh.evaluate(() => window.notificationsMade)).length, 0);
    await call(fresh, 'askPermission');
    assert.equal(await fresh.evaluate(() => window.permissionAsks), 0, 'asked at a touch, not at once');
    await fresh.touchscreen.tap(50, 50);
    await fresh.touchscreen.tap(60, 60);
    assert.equal(await fresh.evaluate(() => window.permissionAsks), 1, 'asked once');
    await notAsked.close();
  }],

  ['where the page has a service worker, reminders go through it, as a phone\'s browser wants', async () => {
    const context = await phone();
    await context.grantPermissions(['notifications']);
    const page = await open(context);
    await page.evaluate(async () => {
      await navigator.serviceWorker.register('browser_pieces_sw.js');
      await navigator.serviceWorker.ready;
    });
    await until('the worker to control the page', () => page.evaluate(() => !!navigator.serviceWorker.controller));
    assert.equal(await call(page, 'remind', 'Daily bonus', 'Your bonus is waiting'), 1);
    const shown = async () => page.evaluate(async () => {
      const reg = await navigator.serviceWorker.ready;
      return (await reg.getNotifications()).map((n) => ({ title: n.title, body: n.body, tag: n.tag }));
    });
    await until('the worker\'s notification', async () => (await shown()).length === 1);
    const [n] = await shown();
    assert.equal(n.title, 'Daily bonus');
    assert.equal(n.body, 'Your bonus is waiting');
    assert.match(n.tag, /^brickbreaker-\d+$/);
    await context.close();
  }],

  ['the packed font draws the interface\'s letters', async () => {
    const context = await phone();
    const page = await open(context);
    const widths = await call(page, 'letters', [
      { text: 'Level 12', px: 24, bold: true },
      { text: 'Score 48,210', px: 36, bold: true },
      { text: 'Level complete!', px: 48, bold: true },
      { text: 'Tap to start', px: 29, bold: false },
      { text: 'Größe Übung 0123', px: 24, bold: false },
    ]);
    // As wide as SDL_ttf lays them out natively (platform_stb_text_vs_sdl_ttf_test).
    assert.deepEqual(widths, [113, 266, 433, 163, 227]);
    assert.deepEqual(page.lines.filter((l) => /Text:/.test(l)), []);
    if (shots) {
      await fs.mkdir(shots, { recursive: true });
      await page.locator('#letters').screenshot({ path: path.join(shots, 'browser-letters.png') });
    }
    await context.close();
  }],
];

let failed = 0;
for (const [name, run] of cases) {
  try {
    await run();
    console.log(`ok - ${name}`);
  } catch (error) {
    failed++;
    console.log(`not ok - ${name}\n${error.stack}`);
  }
}
await browser.close();
server.close();
process.exit(failed ? 1 : 0);
