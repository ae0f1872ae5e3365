// Level 1 in the page: played by the same script commands as the desktop's
// --script to its win popup, the popup's buttons then pressed by a phone's
// finger (touch events), and the progress still there after a reload.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

import { Finger, cases, host, launch, openGame, phone, scene, screenshot, store, until } from './harness.mjs';

const win = readFileSync(new URL('./win.script', import.meta.url), 'utf8');
const site = await host(undefined, { '/test/win.script': win });
const browser = await launch();
const shown = (page, name) => page.evaluate((n) => window.brickbreaker.shown(n), name);
const button = (page, handler, arg) => page.evaluate(([h, a]) => window.brickbreaker.button(h, a), [handler, arg]);

// Taps the button whose press runs `handler` with the finger, as a player would.
async function press(page, finger, handler) {
  const at = await until(`a ${handler} button a tap reaches`, () => button(page, handler), 10);
  await finger.tap(at.x, at.y);
}

await cases([
  ['level 1 won by script, the next level opened by touch, the stars kept over a reload', async () => {
    const context = await phone(browser);
    const page = await context.newPage();
    // The script ends at the popup and leaves the game running, as in a window.
    const lines = await openGame(page, site.url + '?level=1&seed=1&script=/test/win.script');
    await until('the win popup', () => shown(page, 'WinPopup'), 150)
      .catch((error) => assert.fail(`${error.message}\n${lines.join('\n')}`));
    await page.waitForTimeout(1500); // the stars light up
    await screenshot(page, 'win-popup-412x915');
    const won = await store(page);
    assert.equal(Number(won.CurrentLevel), 2);
    assert.ok(Number(won['1']) >= 2, `level 1 saved as won: ${JSON.stringify(won)}`);

    const finger = await Finger.on(page);
    await press(page, finger, 'NextLevel');
    await until('level 2 in play', async () => !(await shown(page, 'WinPopup')) && (await scene(page)) === 'Game', 10);

    await page.goto(site.url);
    await page.evaluate(() => window.brickbreaker.ready);
    const reloaded = await store(page);
    for (const key of ['1', '2', 'CurrentLevel'])
      assert.equal(reloaded[key], won[key], `"${key}" after the reload: ${JSON.stringify(reloaded)}`);
    await context.close();
  }],

  ['the finger plays: a tap launches, a drag moves the paddle away, the lose popup, pause and the map by touch', async () => {
    const context = await phone(browser);
    const page = await context.newPage();
    await openGame(page, site.url + '?level=1&seed=1');
    const finger = await Finger.on(page);
    await page.waitForTimeout(2500); // the ball grows in on the paddle
    await finger.tap(0.5, 0.6);
    await finger.drag(0.5, 0.85, 0.02, 0.85, 0.3);
    await until('the lose popup', () => shown(page, 'LosePopup'), 20);
    await screenshot(page, 'lose-popup-412x915');
    await press(page, finger, 'AgainLevel');
    await until('the level again', async () => !(await shown(page, 'LosePopup')), 10);
    await page.waitForTimeout(2500);
    await finger.tap(0.5, 0.6); // a level pauses once its ball is in play
    await page.waitForTimeout(500);
    await press(page, finger, 'ShowPause');
    await until('the pause panel', () => shown(page, 'PausePopup'), 10);
    await press(page, finger, 'GoMap');
    await until('the map', async () => (await scene(page)) === 'Map', 10);
    await page.waitForTimeout(1000);
    await screenshot(page, 'map-412x915');
    await context.close();
  }],
]);

await browser.close();
await site.close();
