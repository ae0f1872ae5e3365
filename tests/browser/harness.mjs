// What the browser tests share: the web build served on a port of its own,
// Debian's Chromium driven by playwright-core, phones of given shapes (touch,
// device pixel ratio 3), the game opened and awaited through its test hook
// (`window.brickbreaker`), and a phone's finger (touch events as a phone
// sends them, through the DevTools protocol).
import { spawn } from 'node:child_process';
import { promises as fs } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const needed = (name) => {
  if (!process.env[name]) throw new Error(`${name} is not set: run the browser tests through ctest (make test-web-browser)`);
  return process.env[name];
};
export const site = path.resolve(process.env.BB_SITE || path.join(here, '../../build/web'));
export const shots = process.env.BB_SHOTS || path.join(site, 'browser-shots');
const chromiumPath = process.env.BB_CHROMIUM || '/usr/bin/chromium';
const require = createRequire(path.join(path.resolve(needed('BB_NODE_MODULES')), 'x.js'));
export const { chromium } = require('playwright-core');

// The sandbox needs user namespaces, which a root account in a container has not.
const browserArgs = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
export const launch = () => chromium.launch({ executablePath: chromiumPath, args: browserArgs });

// The phones the page is checked on (CSS pixels; each at device pixel ratio 3).
export const phones = {
  small: { width: 360, height: 800 }, // 9:20
  large: { width: 412, height: 915 }, // 9:20, the usual large Android phone
  tall: { width: 360, height: 840 }, // 9:21
  short: { width: 360, height: 640 }, // 9:16
};

export function phone(browser, size = phones.large, extra = {}) {
  return browser.newContext({ viewport: size, deviceScaleFactor: 3, hasTouch: true, isMobile: true, ...extra });
}

// A phone on a profile folder of its own, not a private window's: what a
// player's browser is (it installs apps, which a private window does not).
export function ownPhone(profile, size = phones.large) {
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, args: browserArgs,
    viewport: size, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
}

// Serves `folder` (the build's site by default) on `port` (0: any free);
// `extra` maps more paths (a test's script) to their text. Closing it ends
// the browser's open connections too, as a server that went away does.
export async function host(folder = site, extra = {}, port = 0) {
  const server = await serve(folder, port, extra);
  return {
    server,
    url: `http://localhost:${server.address().port}/`,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

// The page's console, kept for a failure's message.
export function listen(page) {
  const lines = [];
  page.on('console', (message) => lines.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => lines.push(`pageerror: ${error.message}`));
  page.on('crash', () => lines.push('the page crashed (its renderer ended)'));
  page.on('close', () => lines.push('the page closed'));
  return lines;
}

// Opens the game and waits for its first frame; a page that failed says why
// (its card, its console).
export async function openGame(page, address, lines = listen(page)) {
  await page.goto(address);
  const result = await page.evaluate(async () => {
    for (let i = 0; i < 600 && !window.brickbreaker; ++i) {
      if (!document.getElementById('failure').hidden) break;
      await new Promise((r) => setTimeout(r, 50));
    }
    if (!window.brickbreaker) return { error: 'no window.brickbreaker' };
    return window.brickbreaker.ready.then(() => ({}), (error) => ({ error: String(error && error.message) }));
  });
  if (result.error) throw new Error(`the game did not start at ${address}: ${result.error}\n${await cardText(page)}\n${lines.join('\n')}`);
  return lines;
}

export async function cardText(page) {
  return page.evaluate(() => {
    const shown = [...document.querySelectorAll('.card')].filter((card) => !card.hidden);
    return shown.map((card) => `[${card.id}] ${card.innerText.replace(/\s+/g, ' ').trim()}`).join('\n');
  });
}

export const hook = (page, call) => page.evaluate((name) => window.brickbreaker[name](), call);
export const store = (page) => hook(page, 'store');
export const scene = (page) => hook(page, 'scene');

// Resolves with the exit code of the page's ?script (a script that never
// ends fails the test after `seconds`, with the game's console lines).
export async function scriptDone(page, lines = [], seconds = 150) {
  const code = await page.evaluate((limit) => Promise.race([window.brickbreaker.scriptDone,
    new Promise((resolve) => setTimeout(() => resolve(null), limit * 1000))]), seconds);
  if (code === null) throw new Error(`the script still ran after ${seconds} s\n${lines.join('\n')}`);
  return code;
}

// Waits until fn(page) is truthy (polling; the game runs in real time).
export async function until(what, fn, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await fn();
    if (last) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`waited ${seconds} s for ${what}; last seen: ${JSON.stringify(last)}`);
}

// A phone's finger, at fractions of the canvas (0 0 its top left), sent as
// touch events with the touch's radius and force a phone reports.
export class Finger {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }
  static async on(page) {
    return new Finger(page, await page.context().newCDPSession(page));
  }
  async point(fx, fy) {
    const box = await this.page.locator('#game').boundingBox();
    return { x: box.x + fx * box.width, y: box.y + fy * box.height, radiusX: 12, radiusY: 12, force: 0.5, id: 1 };
  }
  async send(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }
  async down(fx, fy) {
    await this.send('touchStart', [await this.point(fx, fy)]);
  }
  async move(fx, fy) {
    await this.send('touchMove', [await this.point(fx, fy)]);
  }
  async up() {
    await this.send('touchEnd', []);
  }
  async tap(fx, fy) {
    await this.down(fx, fy);
    await new Promise((r) => setTimeout(r, 60));
    await this.up();
  }
  // From one point to another over `seconds`, in steps of a phone's 60 Hz.
  async drag(fx1, fy1, fx2, fy2, seconds) {
    await this.down(fx1, fy1);
    const steps = Math.max(1, Math.round(seconds * 60));
    for (let i = 1; i <= steps; ++i) {
      await this.move(fx1 + ((fx2 - fx1) * i) / steps, fy1 + ((fy2 - fy1) * i) / steps);
      await new Promise((r) => setTimeout(r, 1000 / 60));
    }
    await this.up();
  }
}

export async function screenshot(page, name) {
  await fs.mkdir(shots, { recursive: true });
  const file = path.join(shots, `${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

export async function scratch(prefix) {
  return fs.mkdtemp(path.join(os.tmpdir(), `bb-${prefix}-`));
}

// Chromium as a process of this test's own, on a profile folder on disk,
// so that a test can kill it as a phone's system kills a browser (SIGKILL:
// no unload, no shutdown) and start it again on the same profile.
export async function startOwnChromium(profile) {
  const child = spawn(chromiumPath, [...browserArgs, '--headless', '--remote-debugging-port=0',
    `--user-data-dir=${profile}`, '--no-first-run', '--no-default-browser-check', 'about:blank'],
  // A process group of its own, so that the kill takes the browser's helper
  // processes too, as a phone's system does, and none is left writing into
  // the profile afterwards.
  { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  const endpoint = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`chromium gave no DevTools address:\n${text}`)), 30000);
    child.stderr.on('data', (chunk) => {
      text += chunk;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    child.once('exit', (code) => reject(new Error(`chromium ended (${code}) before it listened:\n${text}`)));
  });
  child.stderr.resume();
  const browser = await chromium.connectOverCDP(endpoint);
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    browser,
    kill: async () => {
      process.kill(-child.pid, 'SIGKILL');
      await exited;
    },
  };
}

// A test as a list of named cases: each runs, every failure is printed, the
// process fails if any did.
export async function cases(list) {
  let failed = 0;
  for (const [name, run] of list) {
    try {
      await run();
      console.log(`ok: ${name}`);
    } catch (error) {
      ++failed;
      console.log(`FAILED: ${name}\n${error.stack || error}`);
    }
  }
  console.log(`${list.length - failed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}
