// Joined to kelvorin.js ahead of Emscripten's loader. The save folder lives
// in IndexedDB (Emscripten's IDBFS), mounted at /save and read back before
// main runs; page.js writes it back (Module.keepSave) a second after a change
// at the latest, and at once when the page is hidden or left.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('kelvorin-save');
  FS.syncfs(true, function (error) {
    if (error) Module['printErr']('save folder: IndexedDB could not be read back (' + error + '); playing on a fresh one');
    removeRunDependency('kelvorin-save');
  });
});

// Writes the save folder back to IndexedDB. Never two at once: one asked for
// while another runs follows it. done(error) is called when it is stored.
Module['keepSave'] = (function () {
  var running = false, again = [];
  function run(done) {
    running = true;
    FS.syncfs(false, function (error) {
      if (error) Module['printErr']('save folder: IndexedDB refused the write (' + error + ')');
      if (done) done(error);
      running = false;
      if (again.length) { var waiting = again; again = []; run(function (e) { waiting.forEach(function (d) { if (d) d(e); }); }); }
    });
  }
  return function (done) {
    if (running) again.push(done || null); else run(done);
  };
})();
