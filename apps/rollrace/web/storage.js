// The game's progress in the browser: /data lives in IndexedDB (Emscripten's IDBFS). It is read
// in before the game starts, so the first read of the store sees what was saved last time, and
// copied out after each write the store commits (Module.rollStoreFlush, called by the game).
(function () {
  'use strict';
  var preRun = Module['preRun'] || [];
  Module['preRun'] = typeof preRun === 'function' ? [preRun] : preRun;
  Module['preRun'].push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('rollrace-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('rollrace: the saved progress could not be read (' + err + '); starting afresh');
      removeRunDependency('rollrace-data');
    });
  });

  // One copy at a time; writes made during a copy are taken by one more copy after it.
  var copying = false;
  var again = false;
  function flush() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.error('rollrace: the progress could not be saved in this browser (' + err + ')');
      if (again) {
        again = false;
        flush();
      }
    });
  }
  Module['rollStoreFlush'] = flush;
  // Whether a copy is still on its way (for a page that wants to know before it closes).
  Module['rollStoreBusy'] = function () { return copying || again; };
})();
