// The program's side of the page, run inside vellomar.js before the game starts: the asset files
// and the saved folder in the program's file system, and the sounds through Web Audio.
/* global Module, FS, addRunDependency, removeRunDependency, ccall */

Module.vellomarAssets = {
  // Puts one fetched asset where the game reads it.
  write: function (path, bytes) {
    var parts = ('/assets/' + path).split('/');
    var dir = '';
    for (var i = 1; i < parts.length - 1; ++i) {
      dir += '/' + parts[i];
      if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
    }
    FS.writeFile('/assets/' + path, bytes);
    this.arrived('/assets/' + path, true);
    // A scene made before the file came drew its placeholder: the next one may have the picture.
    if (Module.calledRun) ccall('vellomar_asset_arrived', null, ['string'], [path]);
  },
  // Files the page is still fetching once the game runs: what asks for one waits for it.
  coming: {},
  expect: function (path) {
    var c = { settle: null };
    c.promise = new Promise(function (resolve) { c.settle = resolve; });
    this.coming['/assets/' + path] = c;
  },
  lost: function (path) {
    this.arrived('/assets/' + path, false);
  },
  arrived: function (full, ok) {
    var c = this.coming[full];
    if (!c) return;
    delete this.coming[full];
    c.settle(ok);
  },
  // Resolves to whether the file came, or null when none is on the way.
  arrival: function (full) {
    var c = this.coming[full];
    return c ? c.promise : null;
  },
};

// A file renamed over another leaves the replaced file in the file system's name table, so each
// whole-file write (a temporary file renamed over the old one) would keep the old bytes for good:
// the replaced node is let go once the rename has gone through.
function vellomarRenameFreesReplaced() {
  var rename = FS.rename;
  FS.rename = function (from, to) {
    var replaced = null;
    try {
      replaced = FS.lookupPath(to).node;
    } catch (e) {
      // nothing there yet
    }
    rename(from, to);
    var now = FS.lookupPath(to).node;
    if (replaced && replaced !== now && !FS.isDir(replaced.mode)) {
      FS.hashRemoveNode(replaced);
      if (!FS.streams.some(function (s) { return s && s.node === replaced; })) replaced.contents = null;
    }
  };
}

// The saved folder (the snapshot) is kept in the browser's IndexedDB and survives a reload; its
// records are laid out as they always were (path -> timestamp, mode, contents), so what an
// earlier build kept is read back. Without IndexedDB (some private modes) the folder lasts as
// long as the page, and the page says so once. A save counts only once the browser says it is
// stored; a failure (storage full) is logged and tried again at the next change, and after a
// growing pause while nothing changes.
Module.vellomarSave = (function () {
  var DIR = '/save', DB = '/save', STORE = 'FILE_DATA', DB_VERSION = 21;
  var RETRY_MS = 2000, RETRY_MAX_MS = 60000;
  var db = null;
  var kept = {};  // path -> mtime (ms) of what the database holds
  var busy = false, again = false, waiting = [];
  var failed = null, retryAt = 0, retryMs = RETRY_MS;

  function log(text) {
    console.warn(text);
  }

  // The folder's files: path -> mtime (ms).
  function files() {
    var out = {};
    FS.readdir(DIR).forEach(function (f) {
      if (f === '.' || f === '..') return;
      var st = FS.stat(DIR + '/' + f);
      if (FS.isFile(st.mode)) out[DIR + '/' + f] = st.mtime.getTime();
    });
    return out;
  }

  function stampOf(now) {
    return Object.keys(now).sort().map(function (p) { return p + ':' + now[p]; }).join(';');
  }

  // Opens the database; `done` is called once (a tab that blocks the upgrade counts as a failure,
  // whatever comes later).
  function open(then) {
    var called = false;
    var done = function (err, d) {
      if (called) {
        if (d) d.close();
        return;
      }
      called = true;
      then(err, d);
    };
    var req;
    try {
      req = indexedDB.open(DB, DB_VERSION);
    } catch (e) {
      return done(e);
    }
    req.onupgradeneeded = function () {
      var d = req.result;
      var store = d.objectStoreNames.contains(STORE) ? req.transaction.objectStore(STORE) : d.createObjectStore(STORE);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    req.onsuccess = function () {
      done(null, req.result);
    };
    req.onerror = function (e) {
      e.preventDefault();
      done(req.error || new Error('cannot open'));
    };
    req.onblocked = function () {
      done(new Error('blocked by another tab'));
    };
  }

  // Reads what the database holds into the folder.
  function load(done) {
    var tx = db.transaction([STORE], 'readonly');
    var req = tx.objectStore(STORE).openCursor();
    req.onsuccess = function () {
      var c = req.result;
      if (!c) return;
      var path = String(c.key), v = c.value;
      if (path.indexOf(DIR + '/') === 0 && path.indexOf('/', DIR.length + 1) < 0 && v && v.contents) {
        FS.writeFile(path, new Uint8Array(v.contents));
        var t = new Date(v.timestamp).getTime();
        FS.utime(path, t, t);
        kept[path] = t;
      }
      c.continue();
    };
    tx.oncomplete = function () {
      done(null);
    };
    tx.onabort = function () {
      done(tx.error || new Error('aborted'));
    };
  }

  var api = {
    dir: DIR,
    // Whether the folder outlives the page.
    kept: false,
    // Opens the database and reads the folder from it; `done` is called when the game may start.
    // `keep` false (a test page): the folder is the page's alone and nothing is kept.
    start: function (keep, done) {
      FS.mkdir(DIR);
      if (!keep) return done();
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        log('web: this browser has no IndexedDB: the snapshot lasts only until the page is closed');
        return done();
      }
      open(function (err, d) {
        if (err) {
          log('web: the browser keeps no saved folder (' + err + '): the snapshot lasts only until the page is closed');
          return done();
        }
        db = d;
        api.kept = true;
        load(function (e) {
          if (e) log('web: cannot read the saved folder: ' + e);
          done();
        });
      });
    },
    // Stores what changed in the folder; `done(err)` (if given) is called once it is stored, or
    // could not be.
    flush: function (done) {
      if (typeof done === 'function') waiting.push(done);
      if (busy) {
        again = true;
        return;
      }
      var now = null;
      try {
        now = db ? files() : null;
      } catch (e) {
        now = null;
      }
      var stamp = now && stampOf(now);
      var same = now && stamp === stampOf(kept);
      if (!now || same || (stamp === failed && Date.now() < retryAt)) {
        var w = waiting;
        waiting = [];
        w.forEach(function (f) { f(now && !same ? new Error('not stored yet') : null); });
        return;
      }
      busy = true;
      var tx = null, ended = false;
      try {
        tx = db.transaction([STORE], 'readwrite');
        var store = tx.objectStore(STORE);
        Object.keys(now).forEach(function (p) {
          if (kept[p] === now[p]) return;
          var st = FS.stat(p);
          store.put({ timestamp: st.mtime, mode: st.mode, contents: FS.readFile(p) }, p);
        });
        Object.keys(kept).forEach(function (p) {
          if (!(p in now)) store.delete(p);
        });
      } catch (e) {
        if (tx) tx.onabort = tx.oncomplete = null;
        try {
          if (tx) tx.abort();
        } catch (ignored) {
          // already ended
        }
        return finish(e);
      }
      tx.oncomplete = function () {
        finish(null);
      };
      tx.onabort = function () {
        finish(tx.error || new Error('aborted'));
      };
      function finish(err) {
        if (ended) return;
        ended = true;
        busy = false;
        if (err) {
          if (stamp !== failed) log('web: cannot keep the saved folder, will try again: ' + (err.name || '') + ' ' + (err.message || err));
          else retryMs = Math.min(retryMs * 2, RETRY_MAX_MS);
          failed = stamp;
          retryAt = Date.now() + retryMs;
        } else {
          if (failed !== null) log('web: the saved folder is kept now');
          kept = now;
          failed = null;
          retryMs = RETRY_MS;
        }
        var w = waiting;
        waiting = [];
        if (again) {
          again = false;
          api.flush();
        }
        w.forEach(function (f) { f(err); });
      }
    },
    read: function (name) {
      try {
        return FS.readFile(DIR + '/' + name);
      } catch (e) {
        return null;
      }
    },
  };
  return api;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  vellomarRenameFreesReplaced();
  FS.mkdir('/assets');
  // A test page's shots and writes go to a folder of their own; only a page that plays for a
  // child keeps its folder.
  var scripted = Module.vellomarPage.scripted;
  if (scripted) FS.mkdir('/shots');
  addRunDependency('vellomar-save');
  Module.vellomarSave.start(!scripted, function () {
    removeRunDependency('vellomar-save');
  });
  addRunDependency('vellomar-assets');
  Module.vellomarPage.beforeStart(function (script) {
    if (script !== null) FS.writeFile('/script.txt', script);
    removeRunDependency('vellomar-assets');
  });
  if (!scripted) setInterval(Module.vellomarSave.flush, 1000);
});

// Effects and one music track. The context is made at the page's first touch (browsers let sound
// start only from one, and making it costs the first frame tens of milliseconds); sounds asked for
// before it wait for it and play at that touch.
Module.vellomarAudio = (function () {
  var Context = window.AudioContext || window.webkitAudioContext;
  var ctx = null;
  var unlocked = false;
  var buffers = {};
  var effects = new Set();
  var music = null;
  var started = 0, heard = { music: 0, sounds: 0 };  // heard: started while its switch was on
  var made = null;
  var madeNow = new Promise(function (resolve) {
    made = resolve;
  });
  // The grown-ups' switches, as the page kept them; taken before anything plays.
  var on = Module.vellomarSwitches || { music: true, sounds: true };
  var buses = null;  // one gain for the music, one for the effects

  function bus(kind) {
    if (!buses) {
      buses = { music: ctx.createGain(), sounds: ctx.createGain() };
      ['music', 'sounds'].forEach(function (k) {
        buses[k].gain.value = on[k] ? 1 : 0;
        buses[k].connect(ctx.destination);
      });
    }
    return buses[kind];
  }

  function decoded(path) {
    if (!(path in buffers)) {
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        return null;
      }
      if (!Context) return null;
      var copy = bytes.slice().buffer;
      buffers[path] = madeNow.then(function (c) {
        return new Promise(function (resolve) {
          c.decodeAudioData(copy, resolve, function () {
            ccall('vellomar_audio_undecodable', null, ['string'], [path]);
            resolve(null);
          });
        });
      });
    }
    return buffers[path];
  }

  function play(kind, buffer, loop, gain, offset) {
    var s = ctx.createBufferSource();
    s.buffer = buffer;
    s.loop = loop;
    var g = ctx.createGain();
    g.gain.value = gain;
    s.connect(g);
    g.connect(bus(kind));
    s.start(0, offset || 0);
    ++started;
    if (on[kind]) ++heard[kind];
    return s;
  }

  // A sound whose file is still on the way: decoded once it is in.
  function later(path) {
    var coming = Module.vellomarAssets.arrival(path);
    return coming && coming.then(function (ok) {
      return ok ? decoded(path) : null;
    });
  }

  function exists(path) {
    return FS.analyzePath(path).exists && !FS.isDir(FS.stat(path).mode);
  }

  return {
    effect: function (path, loop, gain) {
      var p = later(path) || (exists(path) && decoded(path));
      if (!p) return 0;
      var token = { src: null, stopped: false };
      effects.add(token);
      p.then(function (b) {
        if (!b || token.stopped) {
          effects.delete(token);
          return;
        }
        token.src = play('sounds', b, loop, gain);
        token.src.onended = function () {
          effects.delete(token);
        };
      });
      return 1;
    },
    stopEffects: function () {
      effects.forEach(function (t) {
        t.stopped = true;
        if (t.src) t.src.stop();
      });
      effects.clear();
    },
    music: function (path, loop, gain) {
      this.stopMusic();
      var p = later(path) || (exists(path) && decoded(path));
      if (!p) return 0;
      var m = { path: path, loop: loop, gain: gain, src: null, buffer: null, at: 0, offset: 0, paused: false };
      music = m;
      p.then(function (b) {
        if (music !== m || !b) return;
        m.buffer = b;
        if (!m.paused) m.start();
      });
      m.start = function () {
        m.src = play('music', m.buffer, m.loop, m.gain, m.offset);
        m.at = ctx.currentTime - m.offset;
      };
      return 1;
    },
    pauseMusic: function () {
      var m = music;
      if (!m || m.paused) return;
      m.paused = true;
      if (m.src) {
        var d = m.buffer.duration;
        var t = ctx.currentTime - m.at;
        m.offset = m.loop ? t % d : Math.min(t, d);
        m.src.stop();
        m.src = null;
      }
    },
    resumeMusic: function () {
      var m = music;
      if (!m || !m.paused) return;
      m.paused = false;
      if (m.buffer) m.start();
    },
    stopMusic: function () {
      if (music && music.src) music.src.stop();
      music = null;
    },
    // The first touch: browsers let a page's sound start only from one.
    unlock: function () {
      if (!Context) return;
      if (!ctx) {
        ctx = new Context();
        made(ctx);
      }
      unlocked = true;
      if (ctx.state !== 'running') ctx.resume();
    },
    // The page hidden or shown.
    suspend: function (hidden) {
      if (!ctx) return;
      if (hidden) ctx.suspend();
      else if (unlocked) ctx.resume();
    },
    // The grown-ups' switches: what is off plays on in silence, so it comes back in its place.
    switches: function (music, sounds) {
      on = { music: !!music, sounds: !!sounds };
      if (!buses) return;
      buses.music.gain.value = on.music ? 1 : 0;
      buses.sounds.gain.value = on.sounds ? 1 : 0;
    },
    // What plays, for the page's tests.
    state: function () {
      return {
        context: ctx ? ctx.state : 'none',
        time: ctx ? ctx.currentTime : 0,
        started: started,
        heard: { music: heard.music, sounds: heard.sounds },
        switches: { music: on.music, sounds: on.sounds },
        effects: effects.size,
        music: music ? { path: music.path, paused: music.paused, playing: !!music.src } : null,
      };
    },
  };
})();

// Pictures decoded by the browser off the page's thread (WebCodecs' ImageDecoder), with the file's
// own pixels: no premultiplying, no colour conversion. The program starts a decoding by number and
// asks after it each frame; what cannot be done here it decodes itself.
Module.vellomarPictures = (function () {
  var jobs = new Map();
  var usable = typeof ImageDecoder === 'function' && typeof VideoFrame === 'function';

  // Resolves to { w, h, rgba } (RGBA rows, top first). The frame is copied in its own order and
  // swapped here: the browser's own conversion to RGBA rounds translucent pixels' colours.
  function decode(bytes) {
    var d = new ImageDecoder({ data: bytes, type: 'image/png', premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    return d.decode().then(function (r) {
      var f = r.image;
      var w = f.visibleRect.width, h = f.visibleRect.height;
      var format = f.format;
      var rgba = new Uint8Array(w * h * 4);
      var close = function () {
        f.close();
        d.close();
      };
      if (!/^(RGB|BGR)[AX]$/.test(format)) {
        close();
        throw new Error('picture format ' + format);
      }
      return f.copyTo(rgba, { layout: [{ offset: 0, stride: w * 4 }] }).then(function () {
        close();
        var px = new Uint32Array(rgba.buffer);  // little-endian: 0xAABBGGRR for RGBA
        var n = px.length, i, p;
        if (format[0] === 'B') {
          for (i = 0; i < n; ++i) {
            p = px[i];
            px[i] = (p & 0xff00ff00) | ((p & 0xff) << 16) | ((p >>> 16) & 0xff);
          }
        }
        if (format[3] === 'X') for (i = 0; i < n; ++i) px[i] |= 0xff000000;
        return { w: w, h: h, rgba: rgba };
      }, function (e) {
        close();
        throw e;
      });
    });
  }

  return {
    decode: decode,
    // For the page's tests: pictures the program took from here, and those it decoded itself.
    decoded: 0,
    onGameThread: 0,
    // Starts decoding a copy of `bytes` (a PNG file); false when this browser cannot.
    start: function (id, bytes) {
      if (!usable) return false;
      var job = { state: 0 };
      jobs.set(id, job);
      decode(bytes.slice()).then(
        function (p) {
          job.state = 1;
          job.w = p.w;
          job.h = p.h;
          job.rgba = p.rgba;
        },
        function () {
          job.state = -1;
        });
      return true;
    },
    // 0 on the way, 1 in (with w and h), -1 failed.
    state: function (id) {
      var job = jobs.get(id);
      return job ? job : { state: -1 };
    },
    // The pixels, and the job forgotten.
    take: function (id) {
      var job = jobs.get(id);
      jobs.delete(id);
      if (!job || job.state !== 1) return null;
      ++this.decoded;
      return job.rgba;
    },
  };
})();
