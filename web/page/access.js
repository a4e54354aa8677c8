// The accessible layer over the canvas: the screen's buttons, switches and sliders as real
// controls laid over their pictures, the board as an 8 x 8 grid of square buttons, a move box and
// a live region that reads out what the game says. Sighted players see nothing of it but the
// focus ring of the keyboard.
(function () {
  'use strict';

  var POLL_MS = 100;
  var canvas = document.getElementById('canvas');
  var layer, above, below, grid, rows = [], squares = [], form, input, log;
  var controls = [];        // elements of the last snapshot's controls, in order
  var screen = '';
  var cursor = 12;          // the square that Tab reaches on the board (e2)
  var reviewing = false;    // a game under review: its steps have Left, Right, Home and End

  function call(name, ret, types, args) {
    return window.Module.ccall(name, ret, types || [], args || []);
  }

  function element(tag, attributes, parent) {
    var e = document.createElement(tag);
    Object.keys(attributes || {}).forEach(function (k) { e.setAttribute(k, attributes[k]); });
    if (parent) parent.appendChild(e);
    return e;
  }

  function build() {
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', 'Passant game screen. The controls and the board follow as buttons.');
    layer = element('main', { id: 'access', 'aria-label': 'Passant' }, document.body);
    element('h1', { id: 'access-title', class: 'sr-only' }, layer).textContent = 'Passant';
    above = element('div', { class: 'access-controls' }, layer);
    grid = element('div', { role: 'grid', 'aria-label': 'Board', id: 'access-board', hidden: '' }, layer);
    for (var r = 7; r >= 0; --r) {
      var row = element('div', { role: 'row' }, grid);
      rows.push(row);
      for (var c = 0; c < 8; ++c) {
        var cell = element('div', { role: 'gridcell' }, row);
        var b = element('button', { type: 'button', tabindex: '-1', class: 'access-square' }, cell);
        b.dataset.index = String(r * 8 + c);
        b.addEventListener('click', onSquare);
        b.addEventListener('keydown', onSquareKey);
        b.addEventListener('focus', function (e) { setCursor(Number(e.target.dataset.index), false); });
        squares[r * 8 + c] = b;
      }
    }
    form = element('form', { id: 'access-move', class: 'sr-only-until-focus', hidden: '' }, layer);
    var label = element('label', { for: 'access-move-input' }, form);
    label.textContent = 'Move or command';
    input = element('input', { id: 'access-move-input', type: 'text', autocomplete: 'off',
                               autocapitalize: 'off', spellcheck: 'false',
                               'aria-describedby': 'access-move-help' }, form);
    element('p', { id: 'access-move-help', class: 'sr-only' }, form).textContent =
      'A move such as Nf3, g1f3 or O-O, or a command: l last move, c clocks, p N where pieces stand, s e a file, s 4 a rank, m e2 moves from a square, help.';
    form.addEventListener('submit', function (e) {
      e.preventDefault();
      var line = input.value;
      input.value = '';
      if (line.trim()) call('passant_access_command', 'string', ['string'], [line]);
      poll(true);
    });
    below = element('div', { class: 'access-controls' }, layer);
    log = element('div', { role: 'log', 'aria-live': 'polite', 'aria-label': 'Announcements', id: 'access-log', class: 'sr-only' }, layer);
  }

  // --- placing: design rectangles (origin lower left) over the canvas's box
  var design = [768, 1024];
  function place(e, box) {
    e.style.left = (100 * box[0] / design[0]) + '%';
    e.style.top = (100 * (design[1] - box[1] - box[3]) / design[1]) + '%';
    e.style.width = (100 * box[2] / design[0]) + '%';
    e.style.height = (100 * box[3] / design[1]) + '%';
  }

  // The layer covers the game, which the canvas shows whole and centred (bands beside it when
  // the shapes differ).
  function fitLayer() {
    var r = canvas.getBoundingClientRect();
    var scale = Math.min(r.width / design[0], r.height / design[1]);
    var w = design[0] * scale, h = design[1] * scale;
    layer.style.left = (r.left + (r.width - w) / 2) + 'px';
    layer.style.top = (r.top + (r.height - h) / 2) + 'px';
    layer.style.width = w + 'px';
    layer.style.height = h + 'px';
  }

  // --- controls
  function labelOf(c) {
    return c.value && c.role === 'button' ? c.name + ', ' + c.value : c.name;
  }

  function makeControl(c) {
    var e;
    if (c.role === 'slider') {
      e = element('input', { type: 'range', min: '0', class: 'access-control' });
      e.addEventListener('input', function () {
        var steps = e.passantSteps || [];
        var percent = steps[Number(e.value)];
        if (percent !== undefined) call('passant_access_slide', 'number', ['number', 'string', 'number'], [e.passantIndex, e.passantName, percent]);
        poll(true);
      });
    } else {
      e = element('button', { type: 'button', class: 'access-control' });
      if (c.role === 'switch') e.setAttribute('role', 'switch');
      e.addEventListener('click', function () {
        call('passant_access_press', 'number', ['number', 'string'], [e.passantIndex, e.passantName]);
        poll(true);
      });
    }
    e.passantKey = c.role + ':' + c.name;
    return e;
  }

  function updateControl(e, c, index) {
    e.passantIndex = index;
    e.passantName = c.name;
    if (c.role === 'slider') {
      e.passantSteps = c.steps;
      e.max = String(Math.max(0, c.steps.length - 1));
      var at = c.steps.indexOf(c.percent);
      if (at >= 0) e.value = String(at);
      e.setAttribute('aria-label', c.name);
      e.setAttribute('aria-valuetext', c.value);
    } else {
      e.setAttribute('aria-label', labelOf(c));
      if (c.role === 'switch') e.setAttribute('aria-checked', c.checked ? 'true' : 'false');
    }
    place(e, c.box);
  }

  function showControls(list, boardTop) {
    var old = {};
    controls.forEach(function (e) { old[e.passantKey] = old[e.passantKey] || []; old[e.passantKey].push(e); });
    var next = [], wanted = { above: [], below: [] };
    list.forEach(function (c, i) {
      var key = c.role + ':' + c.name;
      var e = old[key] && old[key].length ? old[key].shift() : makeControl(c);
      updateControl(e, c, i);
      wanted[boardTop !== null && c.box[1] + c.box[3] / 2 < boardTop ? 'below' : 'above'].push(e);
      next.push(e);
    });
    Object.keys(old).forEach(function (k) { old[k].forEach(function (e) { e.remove(); }); });
    // Elements move only when their order changes: moving the focused one would lose the focus.
    [[above, wanted.above], [below, wanted.below]].forEach(function (pair) {
      var parent = pair[0];
      pair[1].forEach(function (e, i) {
        if (parent.children[i] !== e) parent.insertBefore(e, parent.children[i] || null);
      });
    });
    controls = next;
  }

  // --- the board
  function setCursor(index, focus) {
    cursor = index;
    squares.forEach(function (b, i) { b.tabIndex = i === cursor ? 0 : -1; });
    if (focus) squares[cursor].focus();
  }

  function onSquare(e) {
    call('passant_access_square', null, ['number'], [Number(e.currentTarget.dataset.index)]);
    poll(true);
  }

  function onSquareKey(e) {
    var i = Number(e.currentTarget.dataset.index), row = i >> 3, col = i & 7;
    // Under review these step through the game: they go on to the game's keys.
    if (reviewing && /^(ArrowLeft|ArrowRight|Home|End)$/.test(e.key)) {
      poll(true);
      return;
    }
    switch (e.key) {
      case 'ArrowUp': row = Math.min(7, row + 1); break;
      case 'ArrowDown': row = Math.max(0, row - 1); break;
      case 'ArrowLeft': col = Math.max(0, col - 1); break;
      case 'ArrowRight': col = Math.min(7, col + 1); break;
      case 'Home': col = 0; break;
      case 'End': col = 7; break;
      case 'Escape':
        // Nothing picked up: the game's own Escape (the menu) has it.
        if (!call('passant_access_cancel', 'number')) return;
        poll(true);
        e.preventDefault();
        return;
      default: return;
    }
    e.preventDefault();
    setCursor(row * 8 + col, true);
  }

  function showBoard(b) {
    reviewing = !!(b && b.review);
    if (!b) {
      grid.hidden = true;
      form.hidden = true;
      return null;
    }
    grid.hidden = !b.reachable;
    form.hidden = !b.reachable;
    grid.setAttribute('aria-label', 'Board, ' + b.state);
    place(grid, [b.a1[0] - b.square[0] / 2, b.a1[1] - b.square[1] / 2, 8 * b.square[0], 8 * b.square[1]]);
    for (var i = 0; i < 64; ++i) {
      var s = squares[i];
      var label = b.squares[i] + (i === b.selected ? ', selected' : '');
      if (s.getAttribute('aria-label') !== label) s.setAttribute('aria-label', label);
      // Row 0 at the foot of the board.
      s.style.left = (12.5 * (i & 7)) + '%';
      s.style.top = (12.5 * (7 - (i >> 3))) + '%';
      s.style.width = '12.5%';
      s.style.height = '12.5%';
    }
    return b.a1[1] - b.square[1] / 2;
  }

  // --- what was said
  function say(texts) {
    texts.forEach(function (t) {
      element('p', {}, log).textContent = t;
    });
    while (log.childNodes.length > 300) log.removeChild(log.firstChild);
  }

  // --- the loop
  // The game changes only in frames it paints, and after what this layer asks of it: a
  // snapshot is read then, and the poll in between only looks at the count of painted frames.
  var timer = 0, painted = -1, asked = true;
  function poll(soon) {
    if (soon) {
      asked = true;
      clearTimeout(timer);
      timer = setTimeout(poll, 0);
      return;
    }
    clearTimeout(timer);
    timer = setTimeout(poll, POLL_MS);
    var M = window.Module;
    if (!M || !M.calledRun || document.visibilityState === 'hidden') return;
    var now = M.passantFramesPainted ? M.passantFramesPainted() : -1;
    if (!asked && now === painted) return;
    asked = false;
    painted = now;
    var snap;
    try {
      snap = JSON.parse(call('passant_access_snapshot', 'string'));
    } catch (err) {
      return;
    }
    design = snap.size;
    fitLayer();
    var boardTop = showBoard(snap.board);
    showControls(snap.controls, snap.board && snap.board.reachable ? boardTop : null);
    say(snap.said);
    if (snap.screen !== screen) {
      screen = snap.screen;
      document.title = 'Passant: ' + screen;
      document.getElementById('access-title').textContent = screen;
    }
    // Focus on a control that went with its screen (or on nothing) moves to the board of a game,
    // else to the first control.
    var focused = document.activeElement;
    if (!focused || focused === document.body || !document.body.contains(focused)) {
      if (snap.board && snap.board.reachable) setCursor(cursor, true);
      else if (controls.length) controls[0].focus();
    }
  }

  build();
  window.addEventListener('resize', function () { if (layer) fitLayer(); });
  // The focus ring is the keyboard's: the game moves the focus by itself (onto the board when a
  // game starts), and a player who taps must not see it. A key shows it, a pointer hides it.
  document.addEventListener('keydown', function () { layer.classList.add('keys'); }, true);
  document.addEventListener('pointerdown', function () { layer.classList.remove('keys'); }, true);
  poll();
})();
