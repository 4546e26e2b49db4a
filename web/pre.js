// Runs inside strikeline.js before the game's main(): the environment the game reads its folders
// from, and the persistent store. /persist is IndexedDB through Emscripten's IDBFS: the
// preference store (SQLite) lives in /persist/data/strikeline, the navigation cache in
// /persist/cache/strikeline. Every change to a file there is written through to IndexedDB as soon
// as the frame that made it has finished. Where the browser keeps nothing (private mode, storage
// refused), /persist stays in memory and the page says so; the game plays on either way.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.STRIKELINE_DATA = '/data';
  ENV.XDG_DATA_HOME = '/persist/data';
  ENV.XDG_CACHE_HOME = '/persist/cache';
  ENV.XDG_CONFIG_HOME = '/persist/config';
  ENV.XDG_STATE_HOME = '/tmp/state';   // the per-run logs: not worth keeping in the browser
  var store = Module.strikelineStore = { kept: false, syncs: 0, pending: false, busy: false, error: '' };
  FS.mkdir('/persist');

  function inMemory(why) {
    store.kept = false;
    store.error = String(why && why.message || why);
    console.warn('storage: the browser keeps no storage for this page (' + store.error + '); ' +
                 'settings and progress last until the page is closed');
    if (Module.onStoreInMemory) Module.onStoreInMemory(store.error);
  }

  function flush() {
    if (store.busy) return;          // the running sync is followed by another (pending)
    store.pending = false;
    store.busy = true;
    FS.syncfs(false, function (err) {
      store.busy = false;
      store.syncs++;
      if (err) {
        store.error = String(err && err.message || err);
        console.warn('storage: writing to IndexedDB failed: ' + store.error);
        if (Module.onStoreInMemory) Module.onStoreInMemory(store.error);
      }
      if (store.pending) flush();
    });
  }
  function changed(path) {
    if (!store.kept || typeof path !== 'string' || path.lastIndexOf('/persist/', 0) !== 0) return;
    if (store.pending) return;
    store.pending = true;
    setTimeout(flush, 0);           // once the frame that wrote has returned to the browser
  }
  // Every way a file under /persist changes passes one of these.
  function watch(name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var r = original.apply(FS, arguments);
      try { changed(pathOf.apply(null, arguments)); } catch (e) { /* never break the write */ }
      return r;
    };
  }
  function resolved(p) { return typeof p === 'string' ? PATH_FS.resolve(p) : p; }
  watch('write', function (stream) { return stream && stream.path; });
  watch('truncate', function (p) { return typeof p === 'string' ? resolved(p) : p && p.path; });
  watch('ftruncate', function (fd) { var s = FS.getStream(fd); return s && s.path; });
  watch('unlink', resolved);
  watch('rename', function (from, to) { return resolved(to); });
  watch('mkdir', resolved);
  watch('rmdir', resolved);

  var idb = null;
  try { idb = typeof indexedDB !== 'undefined' ? indexedDB : null; } catch (e) { idb = null; }
  function memoryFolders() {
    ['/persist/data/strikeline', '/persist/cache/strikeline', '/persist/config/strikeline'].forEach(function (d) {
      try { FS.mkdirTree(d); } catch (e) { /* there already */ }
    });
  }
  if (!idb) { inMemory('IndexedDB is not available'); memoryFolders(); return; }
  try {
    FS.mount(IDBFS, {}, '/persist');
  } catch (e) { inMemory(e); memoryFolders(); return; }
  addRunDependency('strikeline-store');
  FS.syncfs(true, function (err) {
    if (err) {
      try { FS.unmount('/persist'); } catch (e) { /* nothing mounted */ }
      inMemory(err);
    } else {
      store.kept = true;
    }
    // The folders the game keeps its files in, as the desktop's XDG folders would be there.
    memoryFolders();
    removeRunDependency('strikeline-store');
  });
});

// SDL cancels every touch it handles (no scrolling, no mouse emulation). While the page is busy
// drawing a long frame the browser may already have sent a touch as not cancelable, and then
// logs each cancel it has to ignore as an error; such a touch is the game's all the same.
if (typeof TouchEvent !== 'undefined') {
  var cancelTouch = TouchEvent.prototype.preventDefault;
  TouchEvent.prototype.preventDefault = function () { if (this.cancelable) cancelTouch.call(this); };
}
