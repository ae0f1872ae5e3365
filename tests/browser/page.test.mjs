// The page on a phone: the canvas fills every portrait shape inside its safe
// area at the device's pixel ratio, a phone held sideways sees the "turn
// your phone" card (and the game waits behind it), the loading card stays
// until the first frame, and each way of failing to start says why.
import assert from 'node:assert/strict';

import { cardText, cases, host, launch, listen, openGame, phone, phones, screenshot, until } from './harness.mjs';

const site = await host();
const browser = await launch();

// What the canvas's box and its pixels are on `page` (after any resize).
const canvasOf = (page) => page.evaluate(() => {
  const canvas = document.getElementById('game');
  const box = canvas.getBoundingClientRect();
  return { x: box.x, y: box.y, width: box.width, height: box.height, pixels: [canvas.width, canvas.height] };
});
const hidden = (page, id) => page.evaluate((card) => document.getElementById(card).hidden, id);

// name | phone | safe-area insets (a notch above, the home indicator below)
const shapes = [
  ['360x800', phones.small, null],
  ['412x915', phones.large, null],
  ['360x640 (9:16)', phones.short, null],
  ['360x840 (9:21)', phones.tall, null],
  ['412x915 with a notch', phones.large, { top: 47, bottom: 34 }],
];

await cases([
  ...shapes.map(([name, size, insets]) => [`fills the ${name} phone inside its safe area, at 3 pixels a point`, async () => {
    const context = await phone(browser, size);
    const page = await context.newPage();
    if (insets) await (await context.newCDPSession(page)).send('Emulation.setSafeAreaInsetsOverride', { insets });
    await openGame(page, site.url + '?level=1');
    const top = insets ? insets.top : 0, bottom = insets ? insets.bottom : 0;
    const expected = { x: 0, y: top, width: size.width, height: size.height - top - bottom };
    const shown = await until('the canvas drawn at 3 pixels a point', async () => {
      const c = await canvasOf(page);
      return c.pixels[0] === c.width * 3 && c.pixels[1] === Math.round(c.height * 3) ? c : null;
    }, 10).catch(async (error) => assert.fail(`${error.message}; canvas ${JSON.stringify(await canvasOf(page))}`));
    assert.deepEqual({ x: shown.x, y: shown.y, width: shown.width, height: shown.height }, expected);
    assert.equal(await hidden(page, 'loading'), true, 'the loading card is gone');
    assert.equal(await hidden(page, 'turn'), true, 'no turn card upright');
    await page.waitForTimeout(1500); // the level's ball grows in
    await screenshot(page, `portrait-${name.replace(/[^0-9a-z]+/gi, '-').replace(/-$/, '')}`);
    await context.close();
  }]),

  ['a phone held sideways sees the turn card, the game waits, upright it plays on', async () => {
    const context = await phone(browser, phones.large);
    const page = await context.newPage();
    await openGame(page, site.url + '?level=1');
    await page.setViewportSize({ width: phones.large.height, height: phones.large.width });
    await until('the turn card', async () => !(await hidden(page, 'turn')), 5);
    // The card covers the whole screen, the game under it.
    const card = await page.locator('#turn').boundingBox();
    assert.deepEqual(card, { x: 0, y: 0, width: phones.large.height, height: phones.large.width });
    assert.match(await cardText(page), /\[turn\] Turn your phone/);
    // The game steps no frame behind the card...
    const frames = async () => (await page.evaluate(() => window.brickbreaker.stats())).frames;
    await page.waitForTimeout(300);
    const turned = await frames();
    await page.waitForTimeout(1000);
    assert.equal(await frames(), turned, 'no frame stepped while the card shows');
    await screenshot(page, 'landscape-915x412');
    // ... and goes on once upright.
    await page.setViewportSize(phones.large);
    await until('the turn card gone', () => hidden(page, 'turn'), 5);
    await until('frames again', async () => (await frames()) > turned, 5);
    await context.close();
  }],

  ['a wide desktop window is no phone: no turn card there', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    await openGame(page, site.url + '?level=1');
    assert.equal(await hidden(page, 'turn'), true);
    await context.close();
  }],

  ['the loading card shows until the first frame', async () => {
    const context = await phone(browser);
    const page = await context.newPage();
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await page.route('**/brickbreaker.wasm', async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(site.url + '?level=1');
    await page.waitForTimeout(500);
    assert.equal(await hidden(page, 'loading'), false, 'loading while the module is on its way');
    assert.match(await cardText(page), /\[loading\] Brick Breaker/);
    await screenshot(page, 'loading-412x915');
    release();
    await page.evaluate(() => window.brickbreaker.ready);
    assert.equal(await hidden(page, 'loading'), true);
    await context.close();
  }],

  // name | how the start fails | the card's title | words its text holds
  ...[
    ['a browser without WebAssembly', (page) => page.addInitScript(() => delete window.WebAssembly), '', 'This browser cannot run Brick Breaker', /WebAssembly/],
    ['a module that does not arrive', (page) => page.route('**/brickbreaker.js', (route) => route.fulfill({ status: 404, body: 'gone' })), '', 'The game could not be loaded', /did not arrive.*brickbreaker\.js/],
    ['a broken download of the code', (page) => page.route('**/brickbreaker.wasm', (route) => route.fulfill({ status: 200, contentType: 'application/wasm', body: 'not wasm' })), '', /The game (stopped|could not start)/, /./],
    ['a script address that is not there', () => {}, '?level=1&script=/no/such.script', 'The game could not start', /\/no\/such\.script.*404/],
  ].map(([name, breakIt, query, title, text]) => [`${name}: a card says so`, async () => {
    const context = await phone(browser);
    const page = await context.newPage();
    const lines = listen(page);
    await breakIt(page);
    await page.goto(site.url + query);
    await until('the failure card', async () => !(await hidden(page, 'failure')), 20)
      .catch((error) => assert.fail(`${error.message}\n${lines.join('\n')}`));
    const shown = await page.evaluate(() => ({
      title: document.getElementById('failure-title').textContent,
      text: document.getElementById('failure').innerText.replace(/\s+/g, ' '),
      loading: document.getElementById('loading').hidden,
    }));
    if (typeof title === 'string') assert.equal(shown.title, title);
    else assert.match(shown.title, title);
    assert.match(shown.text, text);
    assert.equal(shown.loading, true, 'no loading card beside it');
    await screenshot(page, `failure-${name.replace(/[^a-z]+/gi, '-')}`);
    await context.close();
  }]),

]);

await browser.close();
await site.close();
