// The browser build's glue, run before the module starts (emscripten's
// --pre-js): the page's query string as the command line, the data
// folder on IndexedDB, the canvas's pixels, the test hook. What the game
// itself does is in the C++ of this folder; this is only the page's side.
(function () {
  'use strict';
  var say = function (line) {
    return line.indexOf('brickbreaker: ') === 0 ? line : 'brickbreaker: ' + line;
  };
  Module.print = Module.print || function (line) { console.log(say(line)); };
  Module.printErr = Module.printErr || function (line) { console.warn(say(line)); };
  Module.canvas = Module.canvas || document.getElementById('game');

  // --- The query string is the command line ------------------------------
  // ?level=N ?seed=N ?levels=N ?now=ISO ?ads=SPEC: the options of the same
  // name; ?stats=1, ?autoplay=1: the flags; ?audio=0: --no-audio;
  // ?script=URL, ?replay=URL: the file fetched first (or the script's
  // text handed over as Module.bbScript).
  var query = new URLSearchParams(location.search);
  var args = ['--data-dir', '/data'];
  var valued = ['level', 'seed', 'levels', 'now', 'ads'];
  var flags = ['stats', 'autoplay'];
  var fetched = []; // [option, file in the module, URL or text]
  // The page may have fetched the script itself (Module.bbScript): its
  // text is taken as it is.
  var handed = typeof Module.bbScript === 'string';
  query.forEach(function (value, name) {
    if (valued.indexOf(name) >= 0) args.push('--' + name, value);
    else if (flags.indexOf(name) >= 0) { if (value !== '0') args.push('--' + name); }
    else if (name === 'audio') { if (value === '0') args.push('--no-audio'); }
    else if (name === 'script' && handed) return;
    else if (name === 'script' || name === 'replay') fetched.push(['--' + name, '/tmp/' + name, value]);
    else Module.printErr('?' + name + ' is not an option of the page (level, seed, levels, now, ads, ' +
                         'stats, autoplay, audio, script, replay); left out');
  });
  if (handed)
    fetched.push(['--script', '/tmp/script', {text: Module.bbScript}]);
  fetched.forEach(function (f) { args.push(f[0], f[1]); });
  Module.arguments = args;

  // --- Before main: the data folder, fetched files -------------------------
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.BRICKBREAKER_DATA = '/game';
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('bb-data');
    FS.syncfs(true, function (error) {
      if (error) Module.printErr('the saved progress could not be read from the browser (' + error +
                                 '); the game starts without it');
      removeRunDependency('bb-data');
    });
    fetched.forEach(function (f) {
      var dependency = 'bb-fetch ' + f[1];
      addRunDependency(dependency);
      var text = typeof f[2] === 'object' ? Promise.resolve(f[2].text)
        : fetch(f[2]).then(function (r) {
            if (!r.ok) throw new Error('HTTP ' + r.status);
            return r.text();
          });
      text.then(function (t) { FS.writeFile(f[1], t); },
                function (e) { Module.printErr(f[0].slice(2) + ' ' + f[2] + ': cannot fetch (' + e.message + ')'); })
        .then(function () { removeRunDependency(dependency); });
    });
  });

  // --- The canvas's pixels -------------------------------------------------
  // The frame's RGBA bytes live in the module's memory; the ImageData
  // looks at them (made again when the memory grows and moves).
  var canvas = null, context = null, image = null, bytesAt = 0, width = 0, height = 0;
  var imageOverHeap = function () {
    image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, bytesAt, width * height * 4), width, height);
  };
  Module.bbCanvasResize = function (w, h, at) {
    canvas = Module.canvas;
    canvas.width = w;
    canvas.height = h;
    context = context || canvas.getContext('2d', {alpha: false});
    width = w; height = h; bytesAt = at;
    imageOverHeap();
  };
  Module.bbPut = function (x, y, w, h) {
    if (image.data.buffer !== HEAPU8.buffer) imageOverHeap();
    context.putImageData(image, 0, 0, x, y, w, h);
  };

  // --- The data folder to IndexedDB after every save -----------------------
  var syncing = null, again = false;
  Module.bbSync = function () {
    if (syncing) { again = true; return; }
    syncing = new Promise(function (done) {
      FS.syncfs(false, function (error) {
        if (error) Module.printErr('progress could not be copied to the browser\'s storage (' + error + ')');
        syncing = null;
        done();
        if (again) { again = false; Module.bbSync(); }
      });
    });
  };
  addEventListener('pagehide', function () { if (page) Module.bbSync(); });

  // --- The test hook -------------------------------------------------------
  var page = 0, firstFrameAt = 0, readyDone, readyFailed, scriptEnded, lastError = '';
  var answer = function (f) { return page ? UTF8ToString(f(page)) : null; };
  window.brickbreaker = {
    ready: new Promise(function (r, f) { readyDone = r; readyFailed = f; }),
    scriptDone: new Promise(function (r) { scriptEnded = r; }),
    stats: function () {
      var s = answer(Module._bb_page_stats);
      if (!s) return null;
      s = JSON.parse(s);
      s.page_first_frame_ms = firstFrameAt;
      return s;
    },
    store: function () { var s = answer(Module._bb_page_store); return s && JSON.parse(s); },
    scene: function () { return answer(Module._bb_page_scene); },
    // As a script's "expect shown NAME" ("A/B": a B whose parent is an A).
    shown: function (name) {
      return page ? ccall('bb_page_shown', 'number', ['number', 'string'], [page, name]) === 1 : null;
    },
    // As a script's "press HANDLER [ARG]" finds the button: the centre a
    // tap reaches, {x, y} in fractions of the canvas, or null.
    button: function (handler, arg) {
      if (!page) return null;
      return JSON.parse(UTF8ToString(ccall('bb_page_button', 'number', ['number', 'string', 'string'],
                                           [page, handler, arg || ''])));
    },
    // What the ad network shows: {screen, banner, close, bannerAt} (the
    // points a tap reaches, in fractions of the canvas), or null.
    ad: function () {
      return page ? JSON.parse(UTF8ToString(ccall('bb_page_ad', 'number', ['number'], [page]))) : null;
    },
    // Resolves once what was saved so far is in the browser's storage.
    synced: function () {
      var wait = function () { return syncing ? syncing.then(wait) : Promise.resolve(); };
      return wait();
    }
  };
  Module.bbAttach = function (p) { page = p; };
  // The game did not start: `ready` fails with the reason for the player.
  var cannotStart = function (message, title) {
    var e = new Error(message || 'The game could not start.');
    if (title) e.title = title;
    readyFailed(e);
  };
  Module.bbCannotStart = cannotStart;
  var printed = Module.printErr;
  Module.printErr = function (line) {
    if (!lastError) lastError = line; // the first is the reason, the rest its advice
    printed(line);
  };
  var aborted = Module.onAbort;
  Module.onAbort = function (what) {
    cannotStart('The game stopped: ' + what);
    if (aborted) aborted(what);
  };
  // main runs once this tab holds the game (one tab at a time plays on
  // the progress); a second tab says the game is open elsewhere. When
  // main comes back without opening the page's loop (a bad option, broken
  // data), what it said last is the reason.
  Module.noInitialRun = true;
  var start = function () {
    lastError = '';
    callMain(Module.arguments);
    if (!page) cannotStart(lastError.replace(/^brickbreaker: /, ''));
  };
  var waitForLock = function () {
    var state = Module._bb_page_lock_state();
    if (state === 0) return setTimeout(waitForLock, 5);
    if (state === 2) return cannotStart('Close it there to play here, then tap Try again.',
                                        'Brick Breaker is open in another tab');
    start();
  };
  Module.onRuntimeInitialized = function () {
    if (!Module._bb_page_ask_lock) return start();
    Module._bb_page_ask_lock();
    waitForLock();
  };
  // The page's "turn your phone" card is up (true) or gone.
  Module.bbLandscape = function (turned) { if (page) Module._bb_page_landscape(page, turned ? 1 : 0); };
  Module.bbFirstFrame = function () {
    firstFrameAt = performance.now();
    readyDone();
  };
  Module.bbRunEnded = function (code) {
    Module.print('the driver is done (exit code ' + code + ')');
    scriptEnded(code);
  };
})();
