// The suite's node build sees node's environment (HOME, XDG_*, PATH, TZ),
// as a desktop program sees its own: emscripten otherwise starts a module
// with a made-up one.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
