// Start-up of the game in the page, before main: the player's files on the
// browser's persistent storage and the console for the page's script. (The
// audio context, which a browser holds until the player's first gesture, is
// resumed by SDL on that gesture.)

// --- persistent storage ------------------------------------------------------
// The progress store (prefs.db) and options.json live under /persist, an
// IndexedDB-backed file system. Its files are held in memory; FS.syncfs writes
// them to IndexedDB. Every write or rename under /persist (a durable set of the
// store, an options save) schedules one sync at the end of the current task,
// so what a set wrote is handed to IndexedDB as soon as the call that made it
// returns. Syncs never overlap: a write during a sync asks for one more.
Module.persistRoot = '/persist';
Module.persistSync = { running: false, again: false, scheduled: false, done: 0, failed: 0, waiters: [] };

function srSyncPersistent() {
  var s = Module.persistSync;
  s.scheduled = false;
  if (s.running) { s.again = true; return; }
  s.running = true;
  FS.syncfs(false, function (err) {
    s.running = false;
    if (err) { s.failed++; console.warn('savanna-rider: saving to the browser storage failed: ' + err); }
    else s.done++;
    if (s.again) { s.again = false; srScheduleSync(); return; }
    var waiters = s.waiters; s.waiters = [];
    waiters.forEach(function (w) { w(); });
  });
}
function srScheduleSync() {
  var s = Module.persistSync;
  if (s.scheduled) return;
  s.scheduled = true;
  setTimeout(srSyncPersistent, 0);
}
function srUnderPersist(path) {
  return typeof path === 'string' && path.indexOf(Module.persistRoot + '/') === 0;
}
// Resolves once everything written so far is in IndexedDB.
Module.persistFlushed = function () {
  return new Promise(function (resolve) {
    var s = Module.persistSync;
    if (!s.running && !s.scheduled) { resolve(); return; }
    s.waiters.push(resolve);
  });
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(Module.persistRoot);
  FS.mount(IDBFS, {}, Module.persistRoot);
  // The game's default data and options folders, under the persistent root.
  ENV.XDG_DATA_HOME = Module.persistRoot + '/data';
  ENV.XDG_CONFIG_HOME = Module.persistRoot + '/config';
  ENV.HOME = Module.persistRoot;
  var write = FS.write, rename = FS.rename, unlink = FS.unlink;
  FS.write = function (stream) {
    var n = write.apply(this, arguments);
    if (srUnderPersist(stream.path)) srScheduleSync();
    return n;
  };
  FS.rename = function (from, to) {
    rename.apply(this, arguments);
    if (srUnderPersist(to)) srScheduleSync();
  };
  FS.unlink = function (path) {
    unlink.apply(this, arguments);
    if (srUnderPersist(path)) srScheduleSync();
  };
  // main waits until the stored files are back in memory.
  addRunDependency('savanna-rider-storage');
  FS.syncfs(true, function (err) {
    if (err) console.warn('savanna-rider: the browser storage could not be read: ' + err);
    removeRunDependency('savanna-rider-storage');
  });
});

// --- the console ---------------------------------------------------------------
// One line in, one reply out, as on the desktop's stdin: "ok <JSON>" or
// "error: <message>", "" for a blank or comment line.
Module.consoleLine = function (line) {
  return Module.ccall('sr_console_line', 'string', ['string'], [String(line)]);
};
