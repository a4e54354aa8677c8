// The page around the game: the loading screen until the game draws, messages of the runtime,
// and a small debug hook (window.passantDebug) that the end-to-end tests read.
(function () {
  'use strict';

  var loading = document.getElementById('loading');
  var bar = document.getElementById('bar');
  var status = document.getElementById('status');

  function show(text) { status.textContent = text; }

  // The game lays its screens out once, for the shape of the screen it starts on. Afterwards a
  // new window size or a turned device scales that shape to fit, so nothing is cut off.
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('canvas');
  var aspect = 0;
  function fit() {
    var box = stage.getBoundingClientRect();
    if (box.width < 1 || box.height < 1) return;
    if (!aspect) aspect = Math.min(box.width / box.height, 0.75);
    var w = box.width, h = box.height;
    if (w / h > aspect) w = h * aspect; else h = w / aspect;
    [canvas, loading].forEach(function (e) {
      e.style.width = w + 'px';
      e.style.height = h + 'px';
      e.style.maxWidth = 'none';
    });
  }
  fit();
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);

  var Module = {
    canvas: canvas,
    // The engine's log lines are diagnostics, not failures.
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) bar.style.width = Math.round(100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
      show(text ? 'Loading…' : '');
    },
    // The page's own loading screen goes once the game has drawn a whole frame.
    onFramePainted: function (pendingPictures) {
      if (pendingPictures === 0 && !loading.classList.contains('gone')) {
        loading.classList.add('gone');
        Module.onFramePainted = null;
      }
    },
    onAbort: function (what) {
      loading.classList.remove('gone');
      show('The game stopped: ' + what + '. Reload the page to play again.');
    },
  };
  window.Module = Module;

  window.addEventListener('error', function (e) {
    if (e.target && e.target.tagName === 'SCRIPT') show('The game could not be loaded. Check the connection and reload.');
  }, true);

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
    square: function (row, column) {
      var p = numbers(call('passant_debug_square', ['number', 'number'], [row, column]));
      return { x: p[0], y: p[1] };
    },
    // A design point (origin lower left) to page pixels (origin top left), for taps.
    toPage: function (x, y) {
      var canvas = Module.canvas;
      var rect = canvas.getBoundingClientRect();
      var design = numbers(call('passant_debug_visible_size'));
      var scale = canvas.width / design[0];
      var px = x * scale, py = canvas.height - y * scale;
      return { x: rect.left + px * rect.width / canvas.width, y: rect.top + py * rect.height / canvas.height };
    },
  };
})();
