// The page around the game: it downloads the game (code, data pack and the first pictures) with
// a progress bar and a retry button when a download fails, keeps the loading screen up until the
// game has drawn a whole frame, registers the service worker that keeps the game for offline
// use, and gives the end-to-end tests a small debug hook (window.passantDebug).
(function () {
  'use strict';

  var site = JSON.parse(document.querySelector('meta[name="passant-site"]').content);
  var loading = document.getElementById('loading');
  var bar = document.getElementById('bar');
  var status = document.getElementById('status');
  var retry = document.getElementById('retry');
  var busy = document.getElementById('busy');
  var notice = document.getElementById('notice');
  var pictures = document.getElementById('pictures');
  var picturesText = document.getElementById('pictures-text');
  var reload = document.getElementById('reload');

  function show(text) { status.textContent = text; }

  var canvas = document.getElementById('canvas');

  // --- downloads
  // One file: its bytes, with the progress reported as they arrive. A refused or broken
  // download rejects; it is asked for again from the start on a retry.
  var received = {};
  var total = site.wasm.size + site.pack.size;
  function progress() {
    var sum = 0;
    Object.keys(received).forEach(function (k) { sum += received[k]; });
    bar.style.width = Math.min(100, Math.round(100 * sum / Math.max(1, total))) + '%';
  }

  function download(url, size) {
    received[url] = 0;
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      if (!response.body || !response.body.getReader) return response.arrayBuffer().then(function (b) { return new Uint8Array(b); });
      var reader = response.body.getReader();
      var bytes = new Uint8Array(size);
      var at = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) {
            if (at !== size) throw new Error('incomplete');
            return bytes;
          }
          if (at + part.value.length > size) throw new Error('too long');
          bytes.set(part.value, at);
          at += part.value.length;
          received[url] = at;
          progress();
          return next();
        });
      }
      return next();
    });
  }

  // The data pack: a little-endian 32-bit length, a JSON list of [path, size], then the files.
  function unpack(bytes) {
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    var length = view.getUint32(0, true);
    var entries = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
    var files = [];
    var at = 4 + length;
    entries.forEach(function (e) {
      files.push({ path: '/resources/' + e[0], bytes: bytes.subarray(at, at + e[1]) });
      at += e[1];
    });
    if (at !== bytes.length) throw new Error('the data pack is damaged');
    return files;
  }

  var wanted = {};
  function want(name, start) {
    if (!wanted[name] || wanted[name].failed) {
      var job = { failed: false };
      job.promise = start().catch(function (err) {
        job.failed = true;
        throw err;
      });
      wanted[name] = job;
    }
    return wanted[name].promise;
  }

  // The first pictures are asked for together with the code; the game finds them here.
  var prefetched = {};
  function prefetch(url) {
    if (prefetched[url] && !prefetched[url].failed) return;
    var entry = { failed: false };
    entry.promise = fetch(url).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.blob();
    });
    entry.promise.catch(function () { entry.failed = true; });
    prefetched[url] = entry;
  }

  function failed() {
    loading.classList.remove('gone');
    show('The game could not be downloaded. Check the connection and try again.');
    retry.hidden = false;
  }

  // download: the code and data; script: the compiled code is being added; running.
  var phase = 'download';

  function addScript() {
    phase = 'script';
    var script = document.createElement('script');
    script.src = site.script;
    script.onload = function () { phase = 'running'; };
    script.onerror = function () {
      script.remove();
      phase = 'script-failed';
      failed();
    };
    document.body.appendChild(script);
  }

  function startGame(wasm, files) {
    Module.wasmBinary = wasm;
    Module.preRun = [function () {
      files.forEach(function (f) {
        Module.FS.mkdirTree(f.path.substring(0, f.path.lastIndexOf('/')));
        Module.FS.writeFile(f.path, f.bytes);
      });
    }];
    addScript();
  }

  function load() {
    retry.hidden = true;
    show('Loading…');
    site.pictures.forEach(prefetch);
    if (Module.passantRetryPictures) Module.passantRetryPictures();
    if (phase === 'script-failed') {
      addScript();
    } else if (phase === 'download') {
      Promise.all([
        want('wasm', function () { return download(site.wasm.url, site.wasm.size); }),
        want('pack', function () { return download(site.pack.url, site.pack.size).then(unpack); }),
      ]).then(function (parts) {
        if (phase !== 'download') return;
        startGame(parts[0], parts[1]);
      }, failed);
    }
  }
  retry.addEventListener('click', load);

  // A picture that could not be downloaded once the game runs: a theme being chosen (the game
  // keeps the one before). A file that the server no longer has means that a new version of the
  // site is out; only a reload gets its pictures.
  var picturesTimer = 0;
  function tellPictureFailed(gone) {
    picturesText.textContent = gone
      ? 'A new version of the game is out: reload the page to download this theme.'
      : 'The theme could not be downloaded. Check the connection and choose it again.';
    reload.hidden = !gone;
    pictures.hidden = false;
    clearTimeout(picturesTimer);
    if (!gone) picturesTimer = setTimeout(function () { pictures.hidden = true; }, 8000);
  }
  reload.addEventListener('click', function () { location.reload(); });

  var Module = {
    canvas: canvas,
    // A save the browser refused stays on screen until one succeeds.
    onStoreSaved: function (saved) { notice.hidden = saved; },
    passantPrefetched: function (url) {
      var entry = prefetched[url];
      return entry ? entry.promise : null;
    },
    // The engine's log lines are diagnostics, not failures.
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
    setStatus: function () {},
    // The page's loading screen goes once the game has drawn a whole frame; a theme still
    // downloading shows "Loading…" over the game.
    onFramePainted: function (complete) {
      if (complete && !loading.classList.contains('gone')) loading.classList.add('gone');
      var gone = loading.classList.contains('gone');
      var waiting = Module.passantImagesPending && Module.passantImagesPending() > 0;
      busy.hidden = !gone || (complete && !waiting);
    },
    // A picture that could not be fetched: the loading screen offers the retry while it is up;
    // later the page says so.
    onPictureFailed: function (url, gone) {
      if (!loading.classList.contains('gone')) failed();
      else tellPictureFailed(gone);
    },
    // Fetched after all (back online): the notice of a failed download goes.
    onPictureFetched: function () {
      if (reload.hidden) pictures.hidden = true;
    },
    onAbort: function (what) {
      loading.classList.remove('gone');
      show('The game stopped: ' + what + '. Reload the page to play again.');
    },
  };
  window.Module = Module;

  load();

  // --- offline: the service worker keeps the page and what it loads.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').then(function () {
      return navigator.serviceWorker.ready;
    }).then(function (registration) {
      // What was fetched before the worker took over is kept too.
      var keep = performance.getEntriesByType('resource').map(function (e) { return e.name; })
        .filter(function (url) { return new URL(url).origin === location.origin; });
      if (registration.active) registration.active.postMessage({ keep: keep });
    }).catch(function (err) {
      console.log('service worker: ' + err.message);
    });
  }

  function call(name, types, args) {
    return Module.ccall(name, 'string', types || [], args || []);
  }

  function numbers(text) {
    return text.split(' ').map(Number);
  }

  window.passantDebug = {
    // True once the game runs and every picture asked for is decoded.
    ready: function () {
      return !!(Module.passantFramesPainted && Module.passantFramesPainted() > 0 && Module.passantImagesPending() === 0);
    },
    // True when the last frame drawn had every one of its pictures.
    complete: function () {
      return !!(Module.passantFrameComplete && Module.passantFrameComplete());
    },
    state: function () {
      var out = {};
      call('passant_debug_state').split(';').forEach(function (part) {
        var i = part.indexOf('=');
        out[part.substring(0, i)] = part.substring(i + 1);
      });
      return {
        board: out.board ? out.board.split(',').map(Number) : [],
        turn: Number(out.turn),
        mode: Number(out.mode),
      };
    },
    // Visible nodes: { x, y (design units), line (the tree dump line) }.
    nodes: function () {
      return call('passant_debug_nodes').split('\n').filter(Boolean).map(function (line) {
        var a = line.indexOf(' '), b = line.indexOf(' ', a + 1);
        return { x: Number(line.substring(0, a)), y: Number(line.substring(a + 1, b)), line: line.substring(b + 1) };
      });
    },
    // The legal moves of the side to move: [[fromRow, fromColumn], [toRow, toColumn]].
    moves: function () {
      return call('passant_debug_moves').split('\n').filter(Boolean).map(function (line) {
        var n = numbers(line);
        return [[n[0], n[1]], [n[2], n[3]]];
      });
    },
    square: function (row, column) {
      var p = numbers(call('passant_debug_square', ['number', 'number'], [row, column]));
      return { x: p[0], y: p[1] };
    },
    // A design point (origin lower left) to page pixels (origin top left), for taps.
    toPage: function (x, y) {
      var canvas = Module.canvas;
      var rect = canvas.getBoundingClientRect();
      var fit = numbers(call('passant_debug_view_fit'));
      var px = fit[0] + x * fit[2], py = fit[1] + fit[3] - y * fit[2];
      return { x: rect.left + px * rect.width / canvas.width, y: rect.top + py * rect.height / canvas.height };
    },
    // The design canvas on the page, in page pixels: { left, top, width, height }.
    gameBox: function () {
      var rect = Module.canvas.getBoundingClientRect();
      var design = numbers(call('passant_debug_visible_size'));
      var a = this.toPage(0, design[1]), b = this.toPage(design[0], 0);
      return { left: a.x - rect.left, top: a.y - rect.top, width: b.x - a.x, height: b.y - a.y };
    },
  };
})();
