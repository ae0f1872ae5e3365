// The page around the game: checks that the browser can run it, hands the
// module its canvas and the script of a ?script= address, shows the loading
// card until the first frame, a clear card when something fails, the
// "turn your phone" card on a phone held sideways (the game waits behind
// it), and registers the service worker that keeps the game for offline
// play. The module reads the rest of the query string itself.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('game');
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');
  const turn = document.getElementById('turn');
  const failure = document.getElementById('failure');
  let failed = false;

  // The first failure is the one shown: what the player can do in plain
  // words, the browser's own words below it for whoever helps them.
  function fail(title, text, detail) {
    if (failed) return;
    failed = true;
    document.getElementById('failure-title').textContent = title;
    document.getElementById('failure-text').textContent = text;
    const small = document.getElementById('failure-detail');
    small.textContent = detail || '';
    small.hidden = !detail;
    loading.hidden = true;
    failure.hidden = false;
    console.error('brickbreaker page: ' + title + ': ' + text + (detail ? ' (' + detail + ')' : ''));
  }
  document.getElementById('retry').addEventListener('click', () => location.reload());

  // A phone on its side: the game is drawn for portrait. Tablets and desktop
  // windows are wide enough for the game's own letterbox and play on.
  const sideways = matchMedia('(orientation: landscape) and (pointer: coarse) and (max-height: 599px)');
  function showOrientation() {
    turn.hidden = !sideways.matches;
    tellLandscape();
  }
  function tellLandscape() {
    if (window.Module && typeof window.Module.bbLandscape === 'function') window.Module.bbLandscape(sideways.matches);
  }
  sideways.addEventListener('change', showOrientation);
  showOrientation();
  // Installed, the manifest keeps the game upright; a browser that lets an
  // app in full screen lock it is asked too (others refuse, which is fine).
  if (matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches &&
      screen.orientation && typeof screen.orientation.lock === 'function') {
    screen.orientation.lock('portrait').catch(() => {});
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run Brick Breaker',
         'The game needs WebAssembly, which this browser has not or has turned off. ' +
         'Open the page in a current Chrome, Firefox, Safari or Edge.');
    return;
  }

  // ?script=URL: the same commands as the desktop's --script, fetched
  // before the game starts so that its first frame already runs them.
  async function fetchScript() {
    const address = params.get('script');
    if (address === null) return undefined;
    let response;
    try {
      response = await fetch(address, { cache: 'no-store' });
    } catch (error) {
      throw new Error('The script ' + address + ' could not be fetched (' + error.message + ').');
    }
    if (!response.ok) throw new Error('The script ' + address + ' could not be fetched (HTTP ' + response.status + ').');
    return response.text();
  }

  function started() {
    loading.hidden = true;
    tellLandscape();
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch((error) => {
        // The game plays on; only offline play is missing.
        console.warn('brickbreaker page: no offline play: ' + error.message);
      });
    }
  }

  function loadGame(script) {
    window.Module = {
      canvas: canvas,
      bbScript: script,
      setStatus: (text) => {
        if (text) loadingText.textContent = text;
      },
      onAbort: (what) => fail('The game stopped',
                              'Its files may have arrived broken. Try again; your progress is kept.', String(what)),
    };
    const code = document.createElement('script');
    code.src = 'brickbreaker.js';
    code.onerror = () => fail('The game could not be loaded',
                              'Its code did not arrive. Check the connection and try again.', 'brickbreaker.js');
    code.onload = () => {
      const game = window.brickbreaker;
      if (!game || !game.ready) {
        fail('The game could not be loaded', 'Its code arrived incomplete. Try again.', 'brickbreaker.js set no window.brickbreaker');
        return;
      }
      // The game's own words when it cannot start (a `title` of its own,
      // such as the game open in another tab, and the message).
      game.ready.then(started, (error) =>
        fail((error && error.title) || 'The game could not start', (error && error.message) || String(error)));
    };
    document.body.appendChild(code);
  }

  // The game draws crisp at the device's pixel ratio and expects the
  // canvas's box to follow the screen; nothing else of the page may scroll
  // or zoom under the finger.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  fetchScript().then(loadGame, (error) => fail('The game could not start', error.message));
})();
