// Starts kelvorin.js in this page: the flags come from the address's query
// (?lang=chinese&seed=7&autoplay → --lang chinese --seed 7 --autoplay), the
// save folder is /save (kept in IndexedDB, see pre.js), and every log line is
// kept in window.kelvorinLog for whoever drives the page.
'use strict';

// Pixels drawn per CSS pixel at most: a phone's 3x would fill 2.25 times the
// pixels of 2x for a picture few can tell apart.
var KELVORIN_MAX_PIXEL_RATIO = 2;
(function capPixelRatio() {
  var real = window.devicePixelRatio || 1;
  // devicePixelRatio is replaceable: SDL reads this one.
  window.devicePixelRatio = Math.min(real, KELVORIN_MAX_PIXEL_RATIO);
})();

window.kelvorinLog = [];
window.kelvorinTimes = { start: performance.now() };

function kelvorinArguments(query) {
  // The window is the page: the game fills the viewport, whatever its shape.
  var args = ['--data-dir', '/save', '--window-size', window.innerWidth + 'x' + window.innerHeight];
  query.forEach(function (value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  // The push check runs only when the address names a server (?push-base=URL).
  if (!query.has('push-base')) args.push('--push-base', 'off');
  return args;
}

var Module = {
  canvas: document.getElementById('canvas'),
  arguments: kelvorinArguments(new URLSearchParams(location.search)),
  print: function (line) {
    window.kelvorinLog.push(line);
    console.log(line);
  },
  printErr: function (line) {
    window.kelvorinLog.push('ERROR ' + line);
    console.error(line);
  },
  onRuntimeInitialized: function () {
    window.kelvorinTimes.running = performance.now();
    var status = document.getElementById('status');
    if (status) status.remove();
  },
  onGameEnded: function (code) {
    window.kelvorinLog.push('game ended with code ' + code);
  },
  postRun: [function () { kelvorinTellLessMotion(); }],
};

// Less motion while the system asks for it (prefers-reduced-motion): said once
// the game runs and again whenever it changes.
var kelvorinLessMotion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
function kelvorinTellLessMotion() {
  if (kelvorinLessMotion && Module.calledRun && Module._kelvorin_reduced_motion)
    Module._kelvorin_reduced_motion(kelvorinLessMotion.matches ? 1 : 0);
}
if (kelvorinLessMotion) kelvorinLessMotion.addEventListener('change', kelvorinTellLessMotion);

// The save is written back a second after the game last wrote it, at the
// latest, and at once when the page is hidden or left.
setInterval(function () {
  if (Module.keepSave && Module.calledRun) Module.keepSave();
}, 1000);
// A lost WebGL context pauses the game; the page asks for it back (the default
// is to leave it lost) and the game builds what it drew again once it is.
document.getElementById('canvas').addEventListener('webglcontextlost', function (event) {
  event.preventDefault();
  if (Module.calledRun && Module._kelvorin_context_lost) Module._kelvorin_context_lost(1);
});
document.getElementById('canvas').addEventListener('webglcontextrestored', function () {
  if (Module.calledRun && Module._kelvorin_context_lost) Module._kelvorin_context_lost(0);
});

// Sound goes out through SDL's Web Audio context, which a browser lets start
// only from a gesture: a key, a click, or a touch once the finger lifts (a
// touch's start does not count, so Emscripten's own resume at the first
// touchstart never starts it on a phone). Every such event asks again until
// it runs; a hidden page suspends it, and showing the page again resumes it.
function kelvorinSound() { return Module.SDL2 && Module.SDL2.audioContext; }
function kelvorinStartSound() {
  var sound = kelvorinSound();
  if (sound && sound.state === 'suspended' && document.visibilityState !== 'hidden') sound.resume();
}
['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
  document.addEventListener(type, kelvorinStartSound, true);
});

// A hidden or left page pauses the game (no frames, no sound) until it is shown again.
function kelvorinPageHidden(hidden) {
  if (Module.calledRun && Module._kelvorin_page_hidden) Module._kelvorin_page_hidden(hidden ? 1 : 0);
  if (hidden && Module.keepSave) Module.keepSave();
  var sound = kelvorinSound();
  if (sound && hidden && sound.state === 'running') sound.suspend();
  if (!hidden && navigator.userActivation && navigator.userActivation.hasBeenActive) kelvorinStartSound();
}
document.addEventListener('visibilitychange', function () {
  kelvorinPageHidden(document.visibilityState === 'hidden');
});
window.addEventListener('pagehide', function () { kelvorinPageHidden(true); });
window.addEventListener('pageshow', function () { kelvorinPageHidden(document.visibilityState === 'hidden'); });
