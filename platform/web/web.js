// The program's side of the page, run inside vellomar.js before the game starts: the asset files
// and the saved folder in the program's file system, and the sounds through Web Audio.
/* global Module, FS, IDBFS, addRunDependency, removeRunDependency, ccall */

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

// The saved folder (the snapshot) lives in the browser's storage and survives a reload.
Module.vellomarSave = {
  dir: '/save',
  stamp: null,
  // Writes what changed in the folder to the browser's storage; `done` (if given) is called after.
  flush: function (done) {
    var s = Module.vellomarSave;
    done = typeof done === 'function' ? done : function () {};
    var now = '';
    try {
      FS.readdir(s.dir).forEach(function (f) {
        if (f === '.' || f === '..') return;
        var st = FS.stat(s.dir + '/' + f);
        now += f + ':' + st.mtime.getTime() + ':' + st.size + ';';
      });
    } catch (e) {
      return done();
    }
    if (now === s.stamp) return done();
    s.stamp = now;
    FS.syncfs(false, function (err) {
      if (err) console.warn('web: cannot keep the saved folder: ' + err);
      done();
    });
  },
  read: function (name) {
    try {
      return FS.readFile(Module.vellomarSave.dir + '/' + name);
    } catch (e) {
      return null;
    }
  },
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/assets');
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('vellomar-save');
  FS.syncfs(true, function (err) {
    if (err) console.warn('web: cannot read the saved folder: ' + err);
    Module.vellomarSave.flush();
    removeRunDependency('vellomar-save');
  });
  addRunDependency('vellomar-assets');
  Module.vellomarPage.beforeStart(function (script) {
    if (script !== null) FS.writeFile('/script.txt', script);
    removeRunDependency('vellomar-assets');
  });
  setInterval(Module.vellomarSave.flush, 1000);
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
  var started = 0;
  var made = null;
  var madeNow = new Promise(function (resolve) {
    made = resolve;
  });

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

  function play(buffer, loop, gain, offset) {
    var s = ctx.createBufferSource();
    s.buffer = buffer;
    s.loop = loop;
    var g = ctx.createGain();
    g.gain.value = gain;
    s.connect(g);
    g.connect(ctx.destination);
    s.start(0, offset || 0);
    ++started;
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
        token.src = play(b, loop, gain);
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
        m.src = play(m.buffer, m.loop, m.gain, m.offset);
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
    // What plays, for the page's tests.
    state: function () {
      return {
        context: ctx ? ctx.state : 'none',
        time: ctx ? ctx.currentTime : 0,
        started: started,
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
