// Start-up of the game in the page, before main: the player's files on the
// browser's persistent storage, one game per store, and the console for the
// page's script. (The audio context, which a browser holds until the
// player's first gesture, is resumed by SDL on that gesture.)

// --- persistent storage ------------------------------------------------------
// The progress store (prefs.db) and options.json live under /persist, an
// in-memory file system whose files are copied to and from IndexedDB here
// (the database and layout of Emscripten's IDBFS, so stored progress carries
// over). Every write, rename or removal under /persist (a durable set of the
// store, an options save) schedules one save at the end of the current task.
// Saves never overlap (a write during one asks for one more), and a save
// always ends: a refused transaction, a closed connection or no answer within
// kSaveTimeoutMs ends it as failed, and a failed save is tried again later.
// While the last save failed, Module.persist.failing is true and the main
// menu says that progress cannot be saved.
//
// One game per store: the page writes only while it holds the store's lock
// (Web Locks; without them, by asking the other tabs). A second tab waits at
// the loading screen and may take the store over; the first then saves,
// stops and lets go (Module.onStoreBusy, Module.onStoreTaken in index.html).
Module.persistRoot = '/persist';
Module.persist = {
  owner: false,      // this tab holds the store and may write it
  loaded: false,     // the stored files were read (or none were there)
  running: false, again: false, scheduled: false,
  done: 0, failed: 0, failing: false, lastError: '',
  generation: 0, retryMs: 0, retryTimer: 0, waiters: [],
  suppressHooks: false,
  stashPending: false,  // the last page's files kept at its going, not yet saved here
};
var kStoreDbName = '/persist', kStoreName = 'FILE_DATA', kStoreVersion = 21;
var kStoreLock = 'savanna-rider-store', kStoreChannel = 'savanna-rider-store';
var kSaveTimeoutMs = 8000, kRetryFirstMs = 1000, kRetryMaxMs = 15000;
var srDb = null;

function srDropDb() {
  if (srDb) { try { srDb.close(); } catch (e) { /* already closed */ } }
  srDb = null;
}

function srOpenDb(callback) {
  if (srDb) return callback(null, srDb);
  var req;
  try {
    req = indexedDB.open(kStoreDbName, kStoreVersion);
  } catch (e) {
    return callback(e);  // storage blocked: the browser refuses at once
  }
  req.onupgradeneeded = function () {
    var db = req.result, store;
    store = db.objectStoreNames.contains(kStoreName) ? req.transaction.objectStore(kStoreName)
                                                     : db.createObjectStore(kStoreName);
    if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
  };
  req.onsuccess = function () {
    srDb = req.result;
    // Site data cleared while the tab is open closes the connection: the next save opens a fresh one.
    srDb.onclose = function () { srDb = null; };
    srDb.onversionchange = function () { srDropDb(); };
    callback(null, srDb);
  };
  req.onerror = function (e) { e.preventDefault(); callback(req.error || new Error('cannot open IndexedDB')); };
  req.onblocked = function () { callback(new Error('IndexedDB is held by an older page')); };
}

// Path -> timestamp of what IndexedDB holds.
function srRemoteSet(db, callback) {
  var entries = {};
  try {
    var tx = db.transaction([kStoreName], 'readonly');
    tx.onabort = function () { callback(tx.error || new Error('reading IndexedDB was aborted')); };
    var cursorReq = tx.objectStore(kStoreName).index('timestamp').openKeyCursor();
    cursorReq.onsuccess = function () {
      var cursor = cursorReq.result;
      if (!cursor) return callback(null, entries);
      entries[cursor.primaryKey] = cursor.key;
      cursor.continue();
    };
  } catch (e) {
    callback(e);
  }
}

// Path -> timestamp of what the in-memory files hold.
function srLocalSet() {
  var entries = {}, check = [Module.persistRoot];
  while (check.length) {
    var dir = check.pop();
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = PATH.join2(dir, name), stat = FS.stat(path);
      if (FS.isDir(stat.mode)) check.push(path);
      entries[path] = stat.mtime;
    });
  }
  return entries;
}

function srSameTime(a, b) { return a && b && a.getTime() === b.getTime(); }

// Copies the in-memory files to IndexedDB: what changed is put, what is gone
// is deleted, all in one transaction that either commits or fails.
function srWriteRemote(db, remote, callback) {
  var local = srLocalSet(), ended = false;
  function end(err) { if (!ended) { ended = true; callback(err); } }
  // A tab that lost the store (taken without a hand-over) writes nothing more.
  if (!Module.persist.owner) return end(new Error('the game is open in another tab'));
  var put = Object.keys(local).filter(function (p) { return !srSameTime(local[p], remote[p]); }).sort();
  var remove = Object.keys(remote).filter(function (p) { return !local[p]; }).sort().reverse();
  if (!put.length && !remove.length) return end(null);
  try {
    var tx = db.transaction([kStoreName], 'readwrite'), store = tx.objectStore(kStoreName);
    tx.oncomplete = function () { end(null); };
    tx.onabort = function () { end(tx.error || new Error('the save was aborted')); };
    tx.onerror = function (e) { e.preventDefault(); };  // the abort that follows ends the save
    put.forEach(function (path) {
      var stat = FS.stat(path), entry = { timestamp: stat.mtime, mode: stat.mode };
      if (FS.isFile(stat.mode)) entry.contents = FS.readFile(path);
      store.put(entry, path);
    });
    remove.forEach(function (path) { store.delete(path); });
  } catch (e) {
    end(e);  // a closed connection throws here
  }
}

// Reads what IndexedDB holds into the in-memory files, once, before main.
function srReadRemote(db, remote, callback) {
  var paths = Object.keys(remote).sort(), entries = {};
  if (!paths.length) return callback(null);
  try {
    var tx = db.transaction([kStoreName], 'readonly'), store = tx.objectStore(kStoreName);
    tx.onabort = function () { callback(tx.error || new Error('reading IndexedDB was aborted')); };
    tx.oncomplete = function () {
      var p = Module.persist;
      p.suppressHooks = true;  // filling the files back is no write of the game's
      try {
        paths.forEach(function (path) {
          var e = entries[path];
          if (!e) return;
          if (FS.isDir(e.mode)) FS.mkdirTree(path, e.mode);
          else FS.writeFile(path, e.contents, { canOwn: true });
          FS.chmod(path, e.mode);
          FS.utime(path, e.timestamp, e.timestamp);
        });
      } catch (err) {
        p.suppressHooks = false;
        return callback(err);
      }
      p.suppressHooks = false;
      callback(null);
    };
    paths.forEach(function (path) {
      var req = store.get(path);
      req.onsuccess = function () { entries[path] = req.result; };
    });
  } catch (e) {
    callback(e);
  }
}

function srNoteFailure(what, err) {
  var p = Module.persist, text = String(err && (err.name ? err.name + ': ' + err.message : err));
  p.failed++;
  if (!p.failing || p.lastError !== text)
    console.warn('savanna-rider: ' + what + ' the browser storage failed: ' + text);
  p.failing = true;
  p.lastError = text;
  srDropDb();
}

// Reads the stored files; until that has worked, nothing is written, so a
// store that could not be read is never overwritten by a fresh one.
function srLoad(callback) {
  var p = Module.persist;
  srOpenDb(function (err, db) {
    if (err) { srNoteFailure('reading', err); return callback(); }
    srRemoteSet(db, function (err, remote) {
      if (err) { srNoteFailure('reading', err); return callback(); }
      srReadRemote(db, remote, function (err) {
        if (err) { srNoteFailure('reading', err); return callback(); }
        var stashed = false;
        try {
          stashed = srTakeStash();
        } catch (e) {
          stashed = false;  // a damaged copy: what IndexedDB had stands
        }
        p.loaded = true;
        if (stashed) {
          p.stashPending = true;
          srScheduleSync();
        }
        callback();
      });
    });
  });
}

function srFinishSave(generation, err) {
  var p = Module.persist;
  if (generation !== p.generation || !p.running) return;  // a late answer of a save that timed out
  p.running = false;
  clearTimeout(p.watchdog);
  if (err) {
    srNoteFailure('saving to', err);
    p.retryMs = Math.min(kRetryMaxMs, p.retryMs ? p.retryMs * 2 : kRetryFirstMs);
    clearTimeout(p.retryTimer);
    p.retryTimer = setTimeout(srScheduleSync, p.retryMs);
  } else {
    p.done++;
    if (p.stashPending) {
      p.stashPending = false;
      try { localStorage.removeItem(kStashKey); } catch (e) { /* nothing to let go */ }
    }
    p.failing = false;
    p.lastError = '';
    p.retryMs = 0;
  }
  if (p.again) { p.again = false; srScheduleSync(); return; }
  var waiters = p.waiters; p.waiters = [];
  waiters.forEach(function (w) { w(!err); });
}

// One save. The remote set is read inside the same attempt, so a store
// emptied meanwhile (site data cleared) is written whole again.
function srSyncPersistent() {
  var p = Module.persist;
  p.scheduled = false;
  if (!p.owner) return;
  if (p.running) { p.again = true; return; }
  p.running = true;
  var generation = ++p.generation;
  var timeoutMs = Module.saveTimeoutMs || kSaveTimeoutMs;  // the browser test shortens it
  p.watchdog = setTimeout(function () {
    srFinishSave(generation, new Error('no answer from IndexedDB within ' + timeoutMs / 1000 + ' s'));
  }, timeoutMs);
  var finish = function (err) { srFinishSave(generation, err); };
  srOpenDb(function (err, db) {
    if (err) return finish(err);
    srRemoteSet(db, function (err, remote) {
      if (err) return finish(err);
      if (!p.loaded) {
        // The stored files were never read: write only into an empty store.
        if (Object.keys(remote).length) return finish(new Error('the stored progress could not be read, so it is left as it is'));
        p.loaded = true;
      }
      srWriteRemote(db, remote, finish);
    });
  });
}

function srScheduleSync() {
  var p = Module.persist;
  if (p.scheduled || !p.owner) return;
  p.scheduled = true;
  setTimeout(srSyncPersistent, 0);
}
function srUnderPersist(path) {
  return typeof path === 'string' && path.indexOf(Module.persistRoot + '/') === 0;
}
function srWritten(path) {
  if (!Module.persist.suppressHooks && srUnderPersist(path)) srScheduleSync();
}

// A tab closed or reloaded right after a write: a save still to come would
// never run, so every file is put at once, in a transaction begun while the
// page goes. On a loaded machine the page may be torn down before that
// transaction reaches IndexedDB, so the files are also kept, synchronously,
// in localStorage; the next start takes them over what IndexedDB had and
// saves them there, then lets the copy go.
var kStashKey = 'savanna-rider-unsaved';
function srBytesToText(bytes) {
  var text = '';
  for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}
function srTextToBytes(text) {
  var raw = atob(text), bytes = new Uint8Array(raw.length);
  for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
  return bytes;
}
function srStash() {
  var local = srLocalSet(), files = {};
  Object.keys(local).forEach(function (path) {
    var stat = FS.stat(path);
    files[path] = { t: stat.mtime.getTime(), m: stat.mode, d: FS.isFile(stat.mode) ? srBytesToText(FS.readFile(path)) : null };
  });
  localStorage.setItem(kStashKey, JSON.stringify(files));
}
// Makes the in-memory files what the last page kept at its going; false when it kept nothing.
function srTakeStash() {
  var text = localStorage.getItem(kStashKey);
  if (!text) return false;
  var files = JSON.parse(text), paths = Object.keys(files).sort(), p = Module.persist;
  p.suppressHooks = true;  // putting the files back is no write of the game's
  try {
    paths.forEach(function (path) { if (FS.isDir(files[path].m)) FS.mkdirTree(path, files[path].m); });
    Object.keys(srLocalSet()).forEach(function (path) {
      if (!files[path] && FS.isFile(FS.stat(path).mode)) FS.unlink(path);
    });
    paths.forEach(function (path) {
      var f = files[path];
      if (!FS.isDir(f.m)) FS.writeFile(path, srTextToBytes(f.d), { canOwn: true });
      FS.chmod(path, f.m);
      FS.utime(path, f.t, f.t);
    });
  } finally {
    p.suppressHooks = false;
  }
  return true;
}

addEventListener('pagehide', function () {
  var p = Module.persist;
  if (!(p.scheduled || p.running || p.stashPending) || !p.owner || !p.loaded) return;
  try {
    srStash();
  } catch (e) {
    /* no room or no localStorage: the transaction below is all there is */
  }
  if (!srDb) return;
  try {
    var local = srLocalSet(), store = srDb.transaction([kStoreName], 'readwrite').objectStore(kStoreName);
    Object.keys(local).sort().forEach(function (path) {
      var stat = FS.stat(path), entry = { timestamp: stat.mtime, mode: stat.mode };
      if (FS.isFile(stat.mode)) entry.contents = FS.readFile(path);
      store.put(entry, path);
    });
  } catch (e) {
    /* the page is going: nothing more can be done */
  }
});

// Resolves (true when the last save worked) once everything written so far
// has been handed to IndexedDB or the save that tried it has failed.
Module.persistFlushed = function () {
  return new Promise(function (resolve) {
    var p = Module.persist;
    if (!p.running && !p.scheduled) { resolve(!p.failing); return; }
    p.waiters.push(resolve);
  });
};

// --- one game per store ----------------------------------------------------------
// The holder keeps the lock for as long as it plays. Another tab asks it over
// a broadcast channel to hand over; the holder saves, stops and lets go, and
// the asking tab then gets the lock. A holder that does not answer (a frozen
// tab) loses the lock after kTakeOverWaitMs, longer than its last save may take.
var kTakeOverWaitMs = 10000;
var srChannel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(kStoreChannel) : null;

function srHold(lock, onOwned) {
  var p = Module.persist;
  p.owner = true;
  onOwned();
  return new Promise(function (release) { p.release = release; });
}

function srLost() {
  // The lock was taken without a hand-over: write nothing more.
  var p = Module.persist;
  if (!p.owner) return;
  p.owner = false;
  if (Module.onStoreTaken) Module.onStoreTaken();
}

function srTakeOver(onOwned) {
  if (srChannel) srChannel.postMessage({ type: 'take-over' });
  var got = false;
  var steal = setTimeout(function () {
    if (got) return;
    navigator.locks.request(kStoreLock, { steal: true }, function (lock) { got = true; return srHold(lock, onOwned); })
      .catch(srLost);
  }, kTakeOverWaitMs);
  navigator.locks.request(kStoreLock, function (lock) {
    if (got) return;
    got = true;
    clearTimeout(steal);
    return srHold(lock, onOwned);
  }).catch(srLost);
}

// Without Web Locks (a page served neither over https nor from localhost)
// the tabs ask each other over the channel: a tab that plays answers
// "who plays?" at once, and says when it has let go.
var kAskWaitMs = 300;
var srReleased = null;  // called when the playing tab says it let go

function srClaimByAsking(onOwned) {
  var answered = false;
  var own = function () {
    Module.persist.owner = true;
    onOwned();
  };
  var listen = function (e) { if (e.data && e.data.type === 'i-play') answered = true; };
  srChannel.addEventListener('message', listen);
  srChannel.postMessage({ type: 'who-plays' });
  setTimeout(function () {
    srChannel.removeEventListener('message', listen);
    if (!answered) return own();
    var takeOver = function () {
      var done = false, go = function () { if (!done) { done = true; own(); } };
      srReleased = go;
      srChannel.postMessage({ type: 'take-over' });
      setTimeout(go, kTakeOverWaitMs);
    };
    if (Module.onStoreBusy) Module.onStoreBusy(takeOver);
    else takeOver();
  }, kAskWaitMs);
}

// Calls onOwned once this tab holds the store.
function srClaimStore(onOwned) {
  if (!(navigator.locks && navigator.locks.request)) {
    if (srChannel) return srClaimByAsking(onOwned);
    Module.persist.owner = true;  // no way to ask: one tab is assumed
    return onOwned();
  }
  navigator.locks.request(kStoreLock, { ifAvailable: true }, function (lock) {
    if (lock) return srHold(lock, onOwned);
    var takeOver = function () { srTakeOver(onOwned); };
    if (Module.onStoreBusy) Module.onStoreBusy(takeOver);
    else takeOver();
  }).catch(srLost);
}

if (srChannel) {
  srChannel.onmessage = function (e) {
    var p = Module.persist;
    if (e.data && e.data.type === 'released' && srReleased) return srReleased();
    if (e.data && e.data.type === 'who-plays' && p.owner) return srChannel.postMessage({ type: 'i-play' });
    if (!e.data || e.data.type !== 'take-over' || !p.owner) return;
    // Another tab takes the game: the last save, then stop and let go.
    if (Module._sr_page_stop) Module._sr_page_stop();
    Module.persistFlushed().then(function () {
      p.owner = false;
      clearTimeout(p.retryTimer);
      if (Module.onStoreTaken) Module.onStoreTaken();
      if (p.release) p.release();
      srChannel.postMessage({ type: 'released' });
    });
  };
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(Module.persistRoot);
  FS.mount(MEMFS, {}, Module.persistRoot);
  // The game's default data and options folders, under the persistent root.
  ENV.XDG_DATA_HOME = Module.persistRoot + '/data';
  ENV.XDG_CONFIG_HOME = Module.persistRoot + '/config';
  ENV.HOME = Module.persistRoot;
  var write = FS.write, rename = FS.rename, unlink = FS.unlink;
  FS.write = function (stream) {
    var n = write.apply(this, arguments);
    srWritten(stream.path);
    return n;
  };
  FS.rename = function (from, to) {
    rename.apply(this, arguments);
    srWritten(to);
  };
  FS.unlink = function (path) {
    unlink.apply(this, arguments);
    srWritten(path);
  };
  // main waits until this tab holds the store and its files are back in memory.
  addRunDependency('savanna-rider-storage');
  srClaimStore(function () {
    srLoad(function () { removeRunDependency('savanna-rider-storage'); });
  });
});

// --- the console ---------------------------------------------------------------
// One line in, one reply out, as on the desktop's stdin: "ok <JSON>" or
// "error: <message>", "" for a blank or comment line.
Module.consoleLine = function (line) {
  return Module.ccall('sr_console_line', 'string', ['string'], [String(line)]);
};
