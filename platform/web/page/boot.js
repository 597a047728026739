// The page around the game: its plain progress bar until the first frame, the assets fetched by
// scene, the canvas fitted like a phone's surface, the Back key through the history, the page
// hidden and shown, a turned phone, the parent gate, the exit dialogue, the grown-ups' corner, what
// the page says when the game cannot play, and the service worker.
//
// Test settings in the address (the browser tests): script=URL plays the runner's script language
// on the virtual clock, from a file of the page's own site only (a relative address, at most the
// runner's 16 MB), its shots in a folder of its own, nothing kept after the page; size=WxH (or fit:
// the page's own fit), start=Scene, cow=N and ads=... as the runner's options (with a script or
// start=, the game waits for every file); trace=1 keeps the trace events in window.vellomarTrace
// (a script always does); pace=1 plays a script's waits one drawn frame an animation frame, each
// frame's time in window.vellomarFrames (the bench).
'use strict';
(function () {
  var params = new URLSearchParams(location.search);
  var scriptUrl = params.get('script');
  var keepTrace = scriptUrl !== null || params.get('trace') === '1';
  var canvas = document.getElementById('canvas');
  var bar = document.getElementById('progress');
  var DESIGN_W = 960, DESIGN_H = 640;

  window.vellomarTrace = [];
  window.vellomarFrames = [];
  window.vellomarExit = null;
  window.vellomarFirstFrame = null;
  window.vellomarAssetsDone = false;

  function log(text) {
    console.log(text);
  }

  // What the page shows in place of the game when it cannot play: a picture and a line for the
  // grown-up. `kind` is "draw" (the browser cannot draw it) or "settings" (the address asks for
  // something the game cannot do; `why` says what).
  function cannotPlay(kind, why) {
    var notice = document.getElementById('notice');
    document.getElementById('notice-line').textContent = kind === 'draw'
      ? 'This browser cannot draw the game: it has no WebGL, or it is switched off.'
      : 'The game cannot start with this address: ' + why + '.';
    notice.classList.add('open');
    bar.style.display = 'none';
    canvas.style.visibility = 'hidden';
    log('web: cannot play: ' + why);
    if (scriptUrl !== null && window.vellomarExit === null) window.vellomarExit = kind === 'draw' ? 1 : 2;
  }

  function encode(path) {
    return path.split('/').map(encodeURIComponent).join('/');
  }

  // Fetches one asset; a failure is logged with its path and the game goes on without the file.
  // The offline copy's worker waits while any is under way.
  var fetching = 0;
  function fetchAsset(path) {
    ++fetching;
    tellWorker();
    return fetch('assets/' + encode(path)).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function (b) {
      return new Uint8Array(b);
    }).catch(function (e) {
      log('web: cannot fetch asset \'' + path + '\': ' + e.message);
      return null;
    }).then(function (bytes) {
      --fetching;
      tellWorker();
      return bytes;
    });
  }

  // The assets go through one queue, a few under way at a time so that no task of the page starts
  // hundreds of requests at once, in the order the game needs them: what the player waits for is
  // moved to the front (hurry).
  var AT_ONCE = 4;
  var queue = [], underWay = 0, asked = {};
  function queued(path, scene) {
    if (asked[path]) return asked[path];  // a file two groups name crosses once
    asked[path] = new Promise(function (resolve) {
      queue.push({ path: path, scene: scene, done: resolve });
      pump();
    });
    return asked[path];
  }
  function pump() {
    while (underWay < AT_ONCE && queue.length) {
      var q = queue.shift();
      ++underWay;
      fetchAsset(q.path).then(function (q, bytes) {
        --underWay;
        q.done(bytes);
        pump();
      }.bind(null, q));
    }
  }
  function hurry(scenes) {
    var now = queue.filter(function (q) { return scenes.indexOf(q.scene) >= 0; });
    if (!now.length) return;
    queue = now.concat(queue.filter(function (q) { return scenes.indexOf(q.scene) < 0; }));
  }

  function fetchGroup(files, onFile, scene) {
    return Promise.all(files.map(function (f) {
      return queued(f[0], scene).then(function (bytes) {
        onFile(f[0], bytes, f[1]);
      });
    }));
  }

  var list = fetch('assets.json').then(function (r) {
    if (!r.ok) throw new Error('HTTP ' + r.status);
    return r.json();
  }).catch(function (e) {
    log('web: cannot fetch the asset list: ' + e.message);
    return { groups: [] };
  });

  // The first scene's files, fetched while the program loads; the progress bar counts them and
  // the program.
  var total = 1, done = 0;
  function progress(bytes) {
    done += bytes;
    bar.firstChild.style.width = Math.min(100, (100 * done) / total) + '%';
  }
  var pending = [];
  var startScene = scriptUrl === null ? params.get('start') || '' : '';
  var order = [];  // the scenes in the list's order, the folder's rest ('') last
  var arrived = {};  // the scenes whose files are all in
  var current = '';  // the scene the player was last seen on, the loading screen aside
  var first = list.then(function (l) {
    var g = l.groups;
    order = g.map(function (x) { return x.scene; });
    // The first frame's files: what every scene shares (the first group) and the scene shown first.
    var si = startScene ? order.indexOf(startScene) : -1;  // the folder's rest is named ''
    current = si > 0 && startScene !== 'LoadScene' ? startScene : order[0] || '';
    var want = scriptUrl !== null ? g : si > 0 ? [g[0], g[si]] : g.slice(0, 1);  // a script waits for every file
    // A later start scene also needs the shared pictures an earlier scene's group brings.
    if (si > 0 && g[si].also) want = [g[0], { scene: g[si].scene, files: g[si].files.concat(g[si].also) }];
    if (scriptUrl !== null) want = want.map(function (x) {
      return { scene: x.scene, files: x.files.concat(x.sounds || []) };
    });
    want.forEach(function (x) {
      x.files.forEach(function (f) { total += f[1]; });
    });
    // The first scene's sounds are not waited for: they come after its pictures, and the game
    // plays each once it is in.
    var sounds = scriptUrl === null && g.length ? g[0].sounds || [] : [];
    sounds.forEach(function (f) { soundsDue[f[0]] = true; });
    return Promise.all(want.map(function (x) {
      return fetchGroup(x.files, function (path, bytes, size) {
        progress(size);
        if (bytes) pending.push([path, bytes]);
      }, x.scene).then(function () {
        arrived[x.scene] = true;
      });
    })).then(function () {
      fetchSounds(sounds, g.length ? g[0].scene : '');
      var rest = scriptUrl !== null ? [] : g.filter(function (x, k) { return k !== 0 && k !== si; });
      return { later: laterOrder(rest, si > 0 ? si : 0), firstCount: want.length ? want[0].files.length : 0 };
    });
  });
  var started = false;
  var soundsDue = {};  // the first scene's sounds still on the way
  function fetchSounds(files, scene) {
    files.forEach(function (f) {
      queued(f[0], scene).then(function (bytes) {
        delete soundsDue[f[0]];
        if (!started) {
          if (bytes) pending.push([f[0], bytes]);
        } else if (bytes) {
          Module.vellomarAssets.write(f[0], bytes);
        } else {
          Module.vellomarAssets.lost(f[0]);
        }
      });
    });
  }
  // A script comes from the page's own site: a relative address (no scheme, no other host), read
  // up to the runner's cap. Anything else is refused and the game does not start.
  var MAX_SCRIPT_BYTES = 16 << 20;
  function ownScript(address) {
    if (/^[a-z][a-z0-9+.-]*:/i.test(address) || /^[\\/]{2}/.test(address)) return null;
    var u;
    try {
      u = new URL(address, location.href);
    } catch (e) {
      return null;
    }
    return u.origin === location.origin ? u.href : null;
  }
  function readCapped(r) {
    var tooBig = new Error('larger than ' + (MAX_SCRIPT_BYTES >> 20) + ' MB');
    if (Number(r.headers.get('Content-Length')) > MAX_SCRIPT_BYTES) {
      if (r.body) r.body.cancel();
      return Promise.reject(tooBig);
    }
    if (!r.body || !r.body.getReader) return r.arrayBuffer().then(function (b) { return new Uint8Array(b); });
    var reader = r.body.getReader(), parts = [], size = 0;
    function next() {
      return reader.read().then(function (c) {
        if (c.done) return new Blob(parts).arrayBuffer().then(function (b) { return new Uint8Array(b); });
        size += c.value.length;
        if (size > MAX_SCRIPT_BYTES) {
          reader.cancel();
          throw tooBig;
        }
        parts.push(c.value);
        return next();
      });
    }
    return next();
  }
  var script = scriptUrl === null ? Promise.resolve(null) : (function () {
    var own = ownScript(scriptUrl);
    if (!own) return Promise.reject(new Error('not a file of this site'));
    return fetch(own, { credentials: 'same-origin' }).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      if (new URL(r.url || own).origin !== location.origin) throw new Error('not a file of this site');
      return readCapped(r);
    });
  })();
  script = script.catch(function (e) {
    cannotPlay('settings', 'the script ' + scriptUrl + ' cannot be played: ' + e.message);
    return undefined;
  });

  // The story's next scene after `scene`, past the loading screen; null after the last.
  function nextOf(scene) {
    for (var j = order.indexOf(scene) + 1; j > 0 && j < order.length - 1; ++j) {
      if (order[j] !== 'LoadScene') return order[j];
    }
    return null;
  }
  // The scenes a touch on `scene` can lead to and that must draw at once: the loading screen, the
  // scene after it and the one before (Back). On the loading screen, those of the scene it came from;
  // a scene the list does not know waits for every scene's files.
  function needAfter(scene) {
    if (scene === 'LoadScene') scene = current;
    var i = order.indexOf(scene);
    if (i < 0 || i >= order.length - 1) return order.slice(0, -1);
    var need = ['LoadScene'];
    var n = nextOf(scene);
    if (n) need.push(n);
    if (i > 0 && order[i - 1] !== 'LoadScene') need.push(order[i - 1]);
    return need.filter(function (x) { return order.indexOf(x) >= 0; });
  }
  // The later groups, those the first scene leads to first, then the story on from it, then the
  // scenes before it, then the folder's rest.
  function laterOrder(rest, from) {
    var need = needAfter(order[from]);
    var rank = function (x) {
      var i = order.indexOf(x.scene), k = need.indexOf(x.scene);
      if (k >= 0) return k - order.length;
      if (x.scene === '') return 2 * order.length;
      return i > from ? i : i + order.length;
    };
    return rest.slice().sort(function (a, b) { return rank(a) - rank(b); });
  }
  // Every later scene's files while the first one plays, all queued at once (the queue keeps them
  // a few at a time).
  function fetchLater(groups) {
    Promise.all(groups.map(function (g) {
      return fetchGroup(g.files, function (path, bytes) {
        if (bytes) Module.vellomarAssets.write(path, bytes);
      }, g.scene).then(function () {
        arrived[g.scene] = true;
        tellWorker();
      });
    })).then(function () {
      window.vellomarAssetsDone = true;
      tellWorker();
    });
  }

  var args = [];
  if (scriptUrl !== null) args.push('--script', '/script.txt', '--writable', '/shots');
  if (scriptUrl !== null && params.get('pace') === '1') args.push('--pace-changes', '--draw-every-frame');
  [['size', '--size'], ['start', '--start'], ['cow', '--cow'], ['ads', '--ads']].forEach(function (p) {
    if (params.get(p[0]) !== null && !(p[0] === 'size' && params.get(p[0]) === 'fit')) args.push(p[1], params.get(p[0]));
  });
  var fixedSize = null;
  // size=fit: the canvas as the page fits it, as without a script (the bench's phone frames).
  if (scriptUrl !== null && params.get('size') !== 'fit') {
    var m = /^(\d+)x(\d+)$/.exec(params.get('size') || '960x640');
    fixedSize = m ? [Number(m[1]), Number(m[2])] : [DESIGN_W, DESIGN_H];
  }

  // The canvas: the design's shape as large as the window allows, bars around it, and as many
  // pixels as the screen has under it up to what the pictures can fill. They are drawn at the
  // design's own size, so the page scales the buffer up from there: more pixels would only sharpen
  // the edges of turned and scaled pictures (under 2% of a frame), at a phone's full fill cost.
  var MAX_SCALE = 1;
  function fit() {
    var vw = window.innerWidth, vh = window.innerHeight;
    var dpr = window.devicePixelRatio || 1;
    var pw, ph, cw, ch;
    if (fixedSize) {
      pw = fixedSize[0];
      ph = fixedSize[1];
      cw = pw / dpr;
      ch = ph / dpr;
    } else {
      var s = Math.min(vw / DESIGN_W, vh / DESIGN_H);
      cw = Math.max(1, Math.floor(DESIGN_W * s));
      ch = Math.max(1, Math.floor(DESIGN_H * s));
      var k = Math.min(dpr, (MAX_SCALE * DESIGN_W) / cw);
      pw = Math.round(cw * k);
      ph = Math.round(ch * k);
    }
    canvas.style.width = cw + 'px';
    canvas.style.height = ch + 'px';
    canvas.style.left = Math.floor((vw - cw) / 2) + 'px';
    canvas.style.top = Math.floor((vh - ch) / 2) + 'px';
    if (canvas.width !== pw || canvas.height !== ph) {
      canvas.width = pw;
      canvas.height = ph;
      if (window.Module && Module.calledRun && Module._vellomar_resize) Module._vellomar_resize(pw, ph);
    }
  }
  fit();
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.matchMedia) {
    // A move to a screen of another pixel ratio.
    var watchRatio = function () {
      var q = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      var once = function () {
        q.removeEventListener('change', once);
        fit();
        watchRatio();
      };
      q.addEventListener('change', once);
    };
    watchRatio();
  }

  // No page scrolling, zoom, selection or long-press menu on the game.
  ['touchmove', 'gesturestart', 'dblclick', 'contextmenu', 'selectstart'].forEach(function (t) {
    document.addEventListener(t, function (e) {
      if (!e.target.closest || !e.target.closest('.card')) e.preventDefault();
    }, { passive: false });
  });

  // The first touch lets sound start.
  function unlock() {
    if (Module.vellomarAudio) Module.vellomarAudio.unlock();
  }
  ['touchend', 'mousedown', 'keydown', 'pointerup'].forEach(function (t) {
    window.addEventListener(t, unlock, true);
  });

  // The phone's Back: an entry of our own in the history, taken again after each Back.
  if (scriptUrl === null) {
    history.pushState({ vellomar: true }, '');
    window.addEventListener('popstate', function () {
      if (closeOverlay()) {
        history.pushState({ vellomar: true }, '');
        return;
      }
      if (Module._vellomar_back_key) Module._vellomar_back_key();
      history.pushState({ vellomar: true }, '');
    });
  }

  // The game waits while the page is hidden, and on a touch screen held upright, behind a picture
  // of the phone turning (a desktop's tall window keeps the letterbox): the clock stops and the
  // sound pauses, and both go on when the page is seen the right way up again.
  var coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;
  var turnBox = document.getElementById('turn');
  function turned() {
    return scriptUrl === null && !!coarse && coarse.matches && window.innerHeight > window.innerWidth;
  }
  function away() {
    var upright = turned();
    turnBox.classList.toggle('open', upright);
    var gone = upright || document.visibilityState === 'hidden';
    var M = window.Module || {};
    if (M.vellomarAudio) M.vellomarAudio.suspend(gone);
    if (M._vellomar_hidden && M.calledRun) M._vellomar_hidden(gone ? 1 : 0);
  }
  away();
  function visibility() {
    away();
    if (document.visibilityState === 'hidden' && Module.vellomarSave) Module.vellomarSave.flush();
  }
  document.addEventListener('visibilitychange', visibility);
  window.addEventListener('resize', away);
  window.addEventListener('orientationchange', away);
  if (coarse && coarse.addEventListener) coarse.addEventListener('change', away);
  window.addEventListener('pagehide', function () {
    if (Module.vellomarSave) Module.vellomarSave.flush();
  });

  // The parent gate: three digits written as words, tapped in order. Resolves true only for the
  // whole answer; a wrong digit or Cancel resolves false. After GATE_WRONG_IN_A_ROW wrong answers
  // in a row it stays shut for GATE_REST_MS (mashing the keys gets nowhere), the corner's button
  // showing it resting.
  var GATE_WRONG_IN_A_ROW = 3, GATE_REST_MS = 30000;
  var WORDS = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
  var gate = document.getElementById('gate');
  var corner = document.getElementById('corner');
  var gateDone = null, wrong = 0, restingUntil = 0, restTimer = null;
  window.vellomarGate = { restMs: GATE_REST_MS, wrongInARow: GATE_WRONG_IN_A_ROW };
  function resting() {
    if (Date.now() < restingUntil) return true;
    corner.classList.remove('resting');
    corner.removeAttribute('aria-disabled');
    return false;
  }
  function rest() {
    wrong = 0;
    restingUntil = Date.now() + GATE_REST_MS;
    corner.classList.add('resting');
    corner.setAttribute('aria-disabled', 'true');
    clearTimeout(restTimer);
    restTimer = setTimeout(resting, GATE_REST_MS + 50);
  }
  function closeGate(ok) {
    hide(gate);
    var d = gateDone;
    gateDone = null;
    if (d) d(ok);
  }
  (function () {
    var keys = document.getElementById('gate-keys');
    [1, 2, 3, 4, 5, 6, 7, 8, 9, 0].forEach(function (n) {
      var b = document.createElement('button');
      b.className = 'btn';
      b.type = 'button';
      b.textContent = String(n);
      b.dataset.digit = String(n);
      b.addEventListener('click', function () {
        if (!gateDone) return;
        var want = gate.dataset.answer;
        var got = (gate.dataset.got || '') + n;
        if (want.indexOf(got) !== 0) {
          if (++wrong >= GATE_WRONG_IN_A_ROW) rest();
          closeGate(false);
        } else if (got === want) {
          wrong = 0;
          closeGate(true);
        } else {
          gate.dataset.got = got;
        }
      });
      keys.appendChild(b);
    });
    document.getElementById('gate-cancel').addEventListener('click', function () {
      closeGate(false);
    });
  })();
  function askGate() {
    if (gateDone) closeGate(false);
    if (resting()) return Promise.resolve(false);
    var digits = [];
    for (var i = 0; i < 3; ++i) digits.push(Math.floor(Math.random() * 10));
    gate.dataset.answer = digits.join('');
    gate.dataset.got = '';
    document.getElementById('gate-words').textContent = digits.map(function (d) {
      return WORDS[d];
    }).join(', ');
    show(gate);
    return new Promise(function (resolve) {
      gateDone = resolve;
    });
  }

  // What the page shows over the game takes the keyboard's focus while it is open, and gives it
  // back when it closes.
  var overlays = ['gate', 'exit', 'grownups'].map(function (id) { return document.getElementById(id); });
  var focusBefore = null;
  function show(o) {
    if (!overlays.some(function (x) { return x.classList.contains('open'); })) focusBefore = document.activeElement;
    o.classList.add('open');
    var first = focusable(o)[0];
    if (first) first.focus();
  }
  function focusable(o) {
    return Array.prototype.filter.call(o.querySelectorAll('button, a[href], [tabindex]'), function (e) {
      return e.offsetParent !== null && !e.disabled;
    });
  }
  function topOverlay() {
    for (var i = overlays.length - 1; i >= 0; --i) if (overlays[i].classList.contains('open')) return overlays[i];
    return null;
  }
  function hide(o) {
    o.classList.remove('open');
    if (!topOverlay() && focusBefore && focusBefore.focus) {
      focusBefore.focus();
      focusBefore = null;
    }
  }
  // Tab stays inside what is open; Escape and Backspace close it as the history's Back does, and
  // never reach the game below it.
  window.addEventListener('keydown', function (e) {
    var o = topOverlay();
    if (!o) return;
    if (e.key === 'Escape' || e.key === 'Backspace') {
      e.preventDefault();
      e.stopImmediatePropagation();
      if (!e.repeat) closeOverlay();
    } else if (e.key === 'Tab') {
      var f = focusable(o);
      if (!f.length) return e.preventDefault();
      var i = f.indexOf(document.activeElement);
      var to = e.shiftKey ? (i <= 0 ? f.length - 1 : i - 1) : (i < 0 || i === f.length - 1 ? 0 : i + 1);
      e.preventDefault();
      f[to].focus();
    }
  }, true);

  var exitBox = document.getElementById('exit');
  document.getElementById('exit-no').addEventListener('click', function () {
    hide(exitBox);
  });
  document.getElementById('exit-yes').addEventListener('click', function () {
    hide(exitBox);
    Module._vellomar_exit_to_title();
  });

  // The grown-ups' switches, kept in the browser across visits and given to the game's sound
  // before it plays anything.
  function stored(key) {
    try {
      return window.localStorage.getItem(key);
    } catch (e) {
      return null;
    }
  }
  function store(key, value) {
    try {
      window.localStorage.setItem(key, value);
    } catch (e) {
      log('web: cannot keep the setting ' + key + ': ' + e.message);
    }
  }
  var switches = { music: stored('vellomar-music') !== 'off', sounds: stored('vellomar-sounds') !== 'off' };

  // The grown-ups' corner, behind the gate: the music and sounds switches, the last snapshot as a
  // download, keeping the game on this device, the build's version and the offline copy's state.
  var grownups = document.getElementById('grownups');
  var download = document.getElementById('grownups-download');
  var keepButton = document.getElementById('grownups-keep');
  var version = '';
  list.then(function (l) {
    version = l.version || '';
  });
  function showSwitch(name) {
    var b = document.getElementById(name + '-switch');
    b.setAttribute('aria-checked', switches[name] ? 'true' : 'false');
    b.textContent = switches[name] ? 'on' : 'off';
  }
  ['music', 'sounds'].forEach(function (name) {
    showSwitch(name);
    document.getElementById(name + '-switch').addEventListener('click', function () {
      switches[name] = !switches[name];
      store('vellomar-' + name, switches[name] ? 'on' : 'off');
      showSwitch(name);
      if (Module.vellomarAudio) Module.vellomarAudio.switches(switches.music, switches.sounds);
    });
  });
  function showKept(state) {
    keepButton.textContent = state === true ? 'Kept on this device' : 'Keep the game on this device';
    keepButton.disabled = state === true || !(navigator.storage && navigator.storage.persist);
    document.getElementById('grownups-keep-no').style.display = state === false ? '' : 'none';
  }
  keepButton.addEventListener('click', function () {
    navigator.storage.persist().then(showKept, function () { showKept(false); });
  });
  function showAbout() {
    var o = window.vellomarOffline;
    var states = { filling: 'being filled', ready: 'ready', failed: 'failed', unavailable: 'not available' };
    var offline = o && states[o.state] ? 'offline copy ' + states[o.state] + (o.detail ? ' (' + o.detail + ')' : '') : '';
    document.getElementById('grownups-version').textContent = 'Version ' + (version || 'unknown');
    document.getElementById('grownups-offline').textContent = offline ? '\u00b7 ' + offline : '';
  }
  window.addEventListener('vellomar-offline', showAbout);
  corner.addEventListener('click', function () {
    askGate().then(function (ok) {
      if (!ok) return;
      var png = Module.vellomarSave && Module.vellomarSave.read('screenshot.png');
      if (download.href.indexOf('blob:') === 0) URL.revokeObjectURL(download.href);
      download.style.display = png ? '' : 'none';
      document.getElementById('grownups-none').style.display = png ? 'none' : '';
      document.getElementById('grownups-not-kept').style.display =
        Module.vellomarSave && !Module.vellomarSave.kept ? '' : 'none';
      if (png) download.href = URL.createObjectURL(new Blob([png], { type: 'image/png' }));
      showKept(null);
      if (navigator.storage && navigator.storage.persisted) navigator.storage.persisted().then(function (p) {
        if (p) showKept(true);
      });
      showAbout();
      show(grownups);
    });
  });
  document.getElementById('grownups-close').addEventListener('click', function () {
    hide(grownups);
  });

  // Back closes what the page shows over the game first.
  function closeOverlay() {
    if (gate.classList.contains('open')) {
      closeGate(false);
      return true;
    }
    var open = [exitBox, grownups].filter(function (o) { return o.classList.contains('open'); });
    open.forEach(hide);
    return open.length > 0;
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: log,
    printErr: log,
    vellomarSwitches: switches,
    vellomarPage: {
      scripted: scriptUrl !== null,
      cannotPlay: cannotPlay,
      // Called from the program's preRun: the first files go in, then the program starts.
      beforeStart: function (start) {
        Promise.all([first, script]).then(function (r) {
          if (r[1] === undefined) return;  // refused: the notice says why
          pending.forEach(function (p) { Module.vellomarAssets.write(p[0], p[1]); });
          pending = [];
          Object.keys(soundsDue).forEach(function (p) { Module.vellomarAssets.expect(p); });
          started = true;
          if (scriptUrl !== null) window.vellomarAssetsDone = true;
          fit();
          start(r[1]);
          Module.vellomarPage.later = r[0].later;
        });
      },
      // Whether the files of the scenes a touch on `scene` can lead to are in (needAfter); those
      // still on the way go to the front of the queue.
      readyAfter: function (scene) {
        if (window.vellomarAssetsDone || scriptUrl !== null) return true;
        if (scene !== 'LoadScene' && order.indexOf(scene) >= 0) current = scene;
        var missing = needAfter(scene).filter(function (x) { return !arrived[x]; });
        hurry(missing);
        return missing.length === 0;
      },
      trace: function (line) {
        if (keepTrace) window.vellomarTrace.push(line);
      },
      firstFrame: function () {
        window.vellomarFirstFrame = performance.now();
        away();
        bar.style.display = 'none';
        if (Module.vellomarPage.later) fetchLater(Module.vellomarPage.later);
        tellWorker();
      },
      frameTime: function (frame, ms) {
        window.vellomarFrames.push([frame, ms, performance.now()]);
      },
      scriptDone: function (code) {
        window.vellomarExit = code;
      },
      openURL: function (url) {
        askGate().then(function (ok) {
          if (ok) window.open(url, '_blank', 'noopener');
        });
      },
      exitDialogue: function () {
        show(exitBox);
      },
    },
  };

  // The offline copy, as the grown-ups' corner shows it: window.vellomarOffline is {state, detail},
  // state one of "filling", "ready", "failed", "unavailable"; a 'vellomar-offline' event on window
  // follows each change.
  window.vellomarOffline = { state: 'unavailable', detail: '' };
  function offline(state, detail) {
    var o = window.vellomarOffline;
    if (o.state === state && o.detail === detail) return;
    window.vellomarOffline = { state: state, detail: detail };
    window.dispatchEvent(new Event('vellomar-offline'));
  }
  // The worker hears whether the page fetches and whether the files its player waits for (the
  // current scene's and the next one's) are in; only then does it fetch the rest.
  var worker = null, told = '', telling = false;
  // Said once the page's task ends, so that the moment between two of its fetches is not news.
  function tellWorker() {
    if (!worker || telling) return;
    telling = true;
    setTimeout(sayToWorker, 0);
  }
  function sayToWorker() {
    telling = false;
    var ready = window.vellomarFirstFrame !== null && (window.vellomarAssetsDone ||
      !!arrived[current] && !!arrived[nextOf(current) || current]);
    var msg = { type: 'page', busy: fetching > 0 || queue.length > 0, ready: ready };
    var key = JSON.stringify(msg);
    if (key === told) return;
    told = key;
    worker.postMessage(msg);
  }
  var swWanted = scriptUrl === null && params.get('sw') !== '0';
  if (!swWanted) {
    offline('unavailable', 'not kept for a test run');
  } else if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    offline('unavailable', window.isSecureContext === false ?
      'the offline copy needs an https address, or this device\'s own' : 'this browser keeps no offline copy');
  } else {
    offline('filling', 'starting');
    navigator.serviceWorker.addEventListener('message', function (e) {
      var d = e.data || {};
      if (d.type !== 'offline') return;
      if (d.state === 'failed') offline('failed', d.reason);
      else if (d.state === 'ready') offline('ready', d.total + ' files');
      else offline('filling', d.have + ' of ' + d.total + ' files');
    });
    navigator.serviceWorker.startMessages();
    navigator.serviceWorker.register('sw.js').then(function () {
      return navigator.serviceWorker.ready;
    }).then(function (reg) {
      worker = reg.active;
      told = '';
      tellWorker();
      // A worker the browser stopped while it filled starts again when it next hears from us.
      setInterval(function () {
        if (window.vellomarOffline.state !== 'filling') return;
        told = '';
        tellWorker();
      }, 5000);
    }).catch(function (e) {
      log('web: no offline copy: ' + e.message);
      offline('unavailable', 'the offline copy cannot start: ' + e.message);
    });
  }

  var s = document.createElement('script');
  s.src = 'vellomar.js';
  s.onerror = function () {
    log('web: cannot load the game\'s program');
  };
  document.body.appendChild(s);
})();
