// The game in a second tab of the same browser: one game at a time plays on
// the player's progress, so the second says the game is open elsewhere, and
// plays once the first is closed.
import assert from 'node:assert/strict';

import { cases, host, launch, listen, openGame, phone, scene, screenshot, until } from './harness.mjs';

const site = await host();
const browser = await launch();

await cases([
  ['a second tab is told the game is open in another, and plays once that one is closed', async () => {
    const context = await phone(browser);
    const first = await context.newPage();
    await openGame(first, site.url + '?level=1');
    const second = await context.newPage();
    const lines = listen(second);
    await second.goto(site.url);
    await until('the second tab\'s card', () => second.evaluate(() => !document.getElementById('failure').hidden), 20)
      .catch((error) => assert.fail(`${error.message}\n${lines.join('\n')}`));
    const text = await second.evaluate(() => document.getElementById('failure').innerText);
    assert.match(text, /another tab|elsewhere/i);
    await screenshot(second, 'second-tab-412x915');
    await first.bringToFront();
    assert.equal(await scene(first), 'Game', 'the first tab plays on');

    await first.close();
    await second.bringToFront();
    // Try again, as a player would, until the browser has let the closed
    // tab's lock go (it does so a moment after the tab is gone).
    let started;
    for (let attempt = 0; attempt < 10 && started !== true; ++attempt) {
      await Promise.all([second.waitForNavigation(), second.tap('#retry')]);
      await second.waitForFunction(() => window.brickbreaker, null, { timeout: 30000 });
      started = await second.evaluate(() => window.brickbreaker.ready.then(() => true, (error) => error.message));
    }
    assert.equal(started, true, 'the second tab plays once the first is closed');
    await context.close();
  }],
]);

await browser.close();
await site.close();
