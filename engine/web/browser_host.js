// The page side of the browser host: the canvas, pointer events, pictures decoded by the browser,
// frame lists read with the browser's XML parser, WebAudio, local storage, visibility, links and
// the clipboard. The C++ side calls the functions below; the page calls back the exported
// passant_host_* functions.

var PassantBrowserHost = {
  $PB__postset: 'PB.init();',
  $PB: {
    canvas: null,
    ctx: null,
    clipped: false,
    // A frame is a list of drawing commands, carried out at its end unless it repeats the last one.
    commands: [],
    shown: null,
    stale: true,
    images: {},
    nextImage: 1,
    pendingImages: 0,
    sounds: {},
    audio: null,
    music: null,
    musicVolume: 1,
    playing: {},
    nextSound: 1,
    framesPainted: 0,
    mostPixels: 4e6,
    // When the last frames were drawn (performance.now()), for the frame-rate measurements.
    drawTimes: [],
    effectsPlayed: 0,
    storeKey: 'passant-store',
    store: null,
    storeChanged: false,
    // The item read last was damaged and could not be copied aside: it must not be written over.
    storeDamagedInPlace: false,
    // Entries of the stored item that this version cannot read, written back as they were.
    storeUnknown: {},
    frameList: null,
    clipboard: '',

    init: function() {
      Module['passantImagesPending'] = function() { return PB.pendingImages; };
      Module['passantFramesPainted'] = function() { return PB.framesPainted; };
      Module['passantAudioState'] = function() { return PB.audio ? PB.audio.state : 'none'; };
      Module['passantEffectsPlayed'] = function() { return PB.effectsPlayed; };
      Module['passantFrameComplete'] = function() { return PB.framesPainted > 0 && !PB.stale; };
      Module['passantDrawTimes'] = function() { return PB.drawTimes.slice(); };
      // The next frame is drawn whole (tests compare it with one drawn in parts).
      Module['passantRedrawAll'] = function() { PB.shown = null; PB.wake(); };
      Module['passantRetryPictures'] = function() { PB.retryPictures(); };
      window.addEventListener('online', function() { PB.retryPictures(); });
      // Another page of the game wrote the store: the next read takes its values in.
      window.addEventListener('storage', function(e) {
        if (e.key === PB.storeKey || e.key === null) PB.storeChanged = true;
      });
      // Stored games and statistics should not be evicted when the browser runs short of space.
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function() {});
    },

    // A string handed to C++ in memory it frees.
    give: function(text) {
      if (text === null || text === undefined) return 0;
      var size = lengthBytesUTF8(text) + 1;
      var ptr = _malloc(size);
      if (ptr) stringToUTF8(text, ptr, size);
      return ptr;
    },

    // The canvas fills its box; its backing store has device pixels.
    measure: function() {
      var c = PB.canvas;
      var rect = c.getBoundingClientRect();
      var ratio = window.devicePixelRatio || 1;
      // Past a few million pixels a sharper picture costs more time per frame than it is worth.
      var most = Module['passantMostPixels'] || PB.mostPixels;
      var round = Math.round;
      if (rect.width * rect.height * ratio * ratio > most) {
        ratio = Math.sqrt(most / Math.max(1, rect.width * rect.height));
        round = Math.floor;
      }
      var w = Math.max(1, round(rect.width * ratio));
      var h = Math.max(1, round(rect.height * ratio));
      if (c.width !== w || c.height !== h) {
        c.width = w;
        c.height = h;
        PB.clipped = false;
        PB.stale = true;
      }
      return [w, h];
    },

    resized: function() {
      var size = PB.measure();
      _passant_host_resize(size[0], size[1]);
    },

    // Page pixels of a pointer event to backing pixels of the canvas.
    point: function(e) {
      var rect = PB.canvas.getBoundingClientRect();
      var x = (e.clientX - rect.left) * PB.canvas.width / Math.max(1, rect.width);
      var y = (e.clientY - rect.top) * PB.canvas.height / Math.max(1, rect.height);
      return [x, y];
    },

    // Pointers that went down on the canvas; only they move and lift.
    down: {},

    pointer: function(phase, e) {
      e.preventDefault();
      if (phase === 0) {
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        PB.down[e.pointerId] = true;
        PB.unlockAudio();
        try { PB.canvas.setPointerCapture(e.pointerId); } catch (err) {}
      } else if (!PB.down[e.pointerId]) {
        return;
      }
      if (phase >= 2) delete PB.down[e.pointerId];
      var p = PB.point(e);
      _passant_host_touch(phase, e.pointerId, p[0], p[1]);
    },

    // The engine's name of a key the page saw (engine/keys.h), or null.
    keyName: function(key) {
      var names = { ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down',
                    Enter: 'Return', Esc: 'Escape', ' ': 'Space', Spacebar: 'Space' };
      if (names[key]) return names[key];
      if (key === 'Tab' || !key || key.length > 9) return null;
      return key;
    },

    // A key goes to the game unless a focused control of the page uses it: typing in a text
    // field, Enter or Space on a button, the arrows on a slider, or a handler that took it
    // (preventDefault). Tab always moves the page's focus.
    key: function(e) {
      if (e.defaultPrevented || e.isComposing) return;
      var name = PB.keyName(e.key);
      if (!name) return;
      if (e.repeat && ['Left', 'Right', 'Up', 'Down'].indexOf(name) < 0) return;
      var t = e.target, tag = t && t.tagName ? t.tagName.toLowerCase() : '';
      var type = tag === 'input' ? (t.type || 'text').toLowerCase() : '';
      var text = tag === 'textarea' || tag === 'select' || (t && t.isContentEditable) ||
                 (tag === 'input' && ['button', 'submit', 'reset', 'checkbox', 'radio', 'range'].indexOf(type) < 0);
      if (text && name !== 'Escape') return;
      if (type === 'range' && /^(Left|Right|Up|Down|Home|End|PageUp|PageDown)$/.test(name)) return;
      var presses = tag === 'button' || tag === 'a' || tag === 'summary' || type === 'checkbox' ||
                    type === 'radio' || type === 'button' || type === 'submit' || type === 'reset' ||
                    (t && t.getAttribute && /^(button|link|switch|checkbox|gridcell)$/.test(t.getAttribute('role') || ''));
      if (presses && (name === 'Return' || name === 'Space')) return;
      var modifiers = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
      var namePtr = PB.give(name);
      if (!namePtr) return;
      var taken = _passant_host_key(namePtr, modifiers);
      _free(namePtr);
      if (taken) e.preventDefault();
    },

    // The wheel over the canvas, in notches (a line is a third of one, a page five).
    wheel: function(e) {
      if (e.ctrlKey) return;  // the browser's zoom (and a touchpad's pinch)
      var per = e.deltaMode === 1 ? 3 : e.deltaMode === 2 ? 0.2 : 100;
      var p = PB.point(e);
      if (_passant_host_wheel(p[0], p[1], e.deltaX / per, -e.deltaY / per)) e.preventDefault();
    },

    attach: function() {
      var c = PB.canvas;
      window.addEventListener('keydown', PB.key);
      c.addEventListener('wheel', PB.wheel, { passive: false });
      c.addEventListener('pointerdown', function(e) { PB.pointer(0, e); });
      c.addEventListener('pointermove', function(e) {
        // A mouse over a button shows the pointer cursor.
        if (e.pointerType === 'mouse') {
          var p = PB.point(e);
          var cursor = _passant_host_button_at(p[0], p[1]) ? 'pointer' : '';
          if (c.style.cursor !== cursor) c.style.cursor = cursor;
        }
        PB.pointer(1, e);
      });
      c.addEventListener('pointerup', function(e) { PB.pointer(2, e); });
      c.addEventListener('pointercancel', function(e) { PB.pointer(3, e); });
      c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      window.addEventListener('resize', PB.resized);
      window.addEventListener('orientationchange', PB.resized);
      if (window.visualViewport) window.visualViewport.addEventListener('resize', PB.resized);
      if (window.ResizeObserver) new ResizeObserver(PB.resized).observe(c);
      document.addEventListener('visibilitychange', function() {
        _passant_host_visibility(document.visibilityState === 'hidden' ? 1 : 0);
      });
      window.addEventListener('pagehide', function() { _passant_host_visibility(1); });
      window.addEventListener('pageshow', function(e) { if (e.persisted) _passant_host_visibility(0); });
    },

    // WebAudio starts only from a user gesture: the context is made on the first touch.
    unlockAudio: function() {
      if (PB.audio) {
        if (PB.audio.state === 'suspended') PB.audio.resume();
        return;
      }
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      PB.audio = new Context();
      if (PB.music && PB.music.wanted) PB.startMusic();
    },

    // Sounds are decoded at once, before any touch, by a context that plays nothing; its buffers
    // play in the real context later.
    decoder: function() {
      if (PB.audio) return PB.audio;
      if (!PB.offline) {
        var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
        if (!Offline) return null;
        PB.offline = new Offline(2, 1, 44100);
      }
      return PB.offline;
    },

    decodeSound: function(path) {
      var s = PB.sounds[path];
      var decoder = PB.decoder();
      if (!decoder || !s || s.buffer || s.decoding || s.failed) return;
      s.decoding = true;
      var bytes = s.bytes.slice().buffer;
      decoder.decodeAudioData(bytes).then(function(buffer) {
        s.buffer = buffer;
        s.decoding = false;
      }, function() {
        s.failed = true;
        console.warn('engine: sound ' + path + ' cannot be decoded');
      });
    },

    soundFor: function(path) {
      var s = PB.sounds[path];
      if (s) return s;
      try {
        s = { bytes: FS.readFile(path) };
      } catch (err) {
        s = { failed: true };
      }
      PB.sounds[path] = s;
      PB.decodeSound(path);
      return s;
    },

    startMusic: function() {
      var m = PB.music;
      if (!PB.audio || !m) return;
      var s = PB.soundFor(m.path);
      if (!s.buffer) {
        if (!s.failed) setTimeout(PB.startMusic, 100);
        return;
      }
      if (m.source) return;
      var gain = PB.audio.createGain();
      gain.gain.value = PB.musicVolume;
      gain.connect(PB.audio.destination);
      var source = PB.audio.createBufferSource();
      source.buffer = s.buffer;
      source.loop = m.loop;
      source.connect(gain);
      source.start();
      m.source = source;
      m.gain = gain;
    },

    stopMusic: function() {
      var m = PB.music;
      if (m && m.source) {
        try { m.source.stop(); } catch (err) {}
        m.source = null;
      }
    },

    // A PNG's size is in its header; the picture itself is decoded by the browser meanwhile.
    pngSize: function(bytes) {
      var signature = [137, 80, 78, 71, 13, 10, 26, 10];
      if (bytes.length < 24) return null;
      for (var i = 0; i < 8; ++i) if (bytes[i] !== signature[i]) return null;
      if (String.fromCharCode(bytes[12], bytes[13], bytes[14], bytes[15]) !== 'IHDR') return null;
      var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      var w = view.getUint32(16), h = view.getUint32(20);
      // Any size a PNG may have: one claiming too many pixels is refused by name, not as unreadable.
      if (w < 1 || h < 1 || w > 0x7fffffff || h > 0x7fffffff) return null;
      return [w, h];
    },

    pictureRef: function(bytes) {
      if (bytes.length > 4096 || bytes[0] !== 123) return null;
      try {
        var ref = JSON.parse(new TextDecoder().decode(bytes));
        var ok = ref && typeof ref.picture === 'string' && /^[\w.-]+$/.test(ref.picture) &&
          ref.width >= 1 && ref.height >= 1 && ref.width <= 16384 && ref.height <= 16384;
        return ok ? ref : null;
      } catch (err) {
        return null;
      }
    },

    // Every picture opened counts as pending until it is decoded, cannot be decoded or is closed.
    settle: function(image) {
      if (!image.pending) return;
      image.pending = false;
      PB.pendingImages--;
    },

    decodePicture: function(image, blob) {
      image.decoding = true;
      createImageBitmap(blob).then(function(bitmap) {
        image.decoding = false;
        if (image.closed && bitmap.close) bitmap.close();
        else image.bitmap = bitmap;
        PB.settle(image);
        PB.wake();
      }, function() {
        image.decoding = false;
        PB.settle(image);
        image.failed = true;
        console.warn('engine: the browser cannot decode the picture ' + image.path);
        PB.wake();
      });
    },

    // A fetch that fails is tried again after a pause that grows, when the browser is back
    // online, or when the page asks (its retry button).
    fetchPicture: function(image) {
      if (image.fetching || image.bitmap || image.closed) return;
      image.fetching = true;
      var prefetched = Module['passantPrefetched'] && Module['passantPrefetched'](image.url);
      var got = prefetched || fetch(image.url).then(function(r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.blob();
      });
      got.then(function(blob) {
        image.fetching = false;
        image.retries = 0;
        image.unfetched = false;
        if (Module['onPictureFetched']) Module['onPictureFetched'](image.url);
        if (image.closed) PB.settle(image);
        else PB.decodePicture(image, blob);
      }, function(err) {
        image.fetching = false;
        if (image.closed) {
          PB.settle(image);
          return;
        }
        image.retries = (image.retries || 0) + 1;
        image.unfetched = true;
        console.warn('engine: cannot fetch the picture ' + image.url + ' (' + err.message + ')');
        // A hashed file the server no longer has: the site was deployed again since this page
        // was loaded.
        if (Module['onPictureFailed']) Module['onPictureFailed'](image.url, /^HTTP 404$/.test(err.message));
        PB.wake();
        clearTimeout(image.timer);
        image.timer = setTimeout(function() { PB.fetchPicture(image); },
                                 Math.min(30000, 1000 * Math.pow(2, image.retries)));
      });
    },

    retryPictures: function() {
      Object.keys(PB.images).forEach(function(id) {
        var image = PB.images[id];
        if (image.url && !image.bitmap && !image.fetching) {
          clearTimeout(image.timer);
          PB.fetchPicture(image);
        }
      });
    },

    // Something outside the frame loop changed the picture (a decoded image).
    wake: function() {
      PB.stale = true;
      _passant_host_wake();
    },

    tinted: function(image, tint) {
      image.tints = image.tints || {};
      var t = image.tints[tint];
      if (t) return t;
      var c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      var g = c.getContext('2d');
      g.drawImage(image.bitmap, 0, 0);
      g.globalCompositeOperation = 'multiply';
      g.fillStyle = '#' + ('000000' + tint.toString(16)).slice(-6);
      g.fillRect(0, 0, c.width, c.height);
      g.globalCompositeOperation = 'destination-in';
      g.drawImage(image.bitmap, 0, 0);
      image.tints[tint] = c;
      return c;
    },

    // The frame list of an XML property list, in the shape the C++ reader expects.
    readFrameList: function(text) {
      var doc = new DOMParser().parseFromString(text, 'application/xml');
      if (doc.getElementsByTagName('parsererror').length) return { error: 'not well-formed XML' };
      var textOf = function(e) {
        return e && e.firstChild && e.firstChild.nodeType === 3 ? e.firstChild.nodeValue : null;
      };
      var children = function(e, name) {
        var out = [];
        for (var k = e ? e.firstElementChild : null; k; k = k.nextElementSibling)
          if (!name || k.tagName === name) out.push(k);
        return out;
      };
      var valueAfterKey = function(dict, key) {
        var keys = children(dict, 'key');
        for (var i = 0; i < keys.length; ++i)
          if (textOf(keys[i]) === key) return keys[i].nextElementSibling;
        return null;
      };
      var root = doc.documentElement && doc.documentElement.tagName === 'plist'
        ? children(doc.documentElement, 'dict')[0] : null;
      var frames = valueAfterKey(root, 'frames');
      var meta = valueAfterKey(root, 'metadata');
      var list = { hasFrames: !!frames && frames.tagName === 'dict', textureName: '', scale: '', frames: [] };
      if (!list.hasFrames) return list;
      if (meta) {
        list.textureName = textOf(valueAfterKey(meta, 'textureFileName')) || '';
        list.scale = textOf(valueAfterKey(meta, 'scale')) || '';
      }
      children(frames, 'key').forEach(function(key) {
        var dict = key.nextElementSibling;
        if (textOf(key) === null || !dict || dict.tagName !== 'dict') return;
        var rotated = valueAfterKey(dict, 'rotated');
        list.frames.push([textOf(key), textOf(valueAfterKey(dict, 'frame')) || '',
                          textOf(valueAfterKey(dict, 'offset')) || '',
                          textOf(valueAfterKey(dict, 'sourceSize')) || '',
                          rotated && rotated.tagName === 'true' ? '1' : '']);
      });
      return list;
    },

    sameCommand: function(x, y) {
      if (x.length !== y.length) return false;
      for (var k = 0; k < x.length; ++k) if (x[k] !== y[k]) return false;
      return true;
    },

    sameCommands: function(a, b) {
      if (!a || !b || a.length !== b.length) return false;
      for (var i = 0; i < a.length; ++i) if (!PB.sameCommand(a[i], b[i])) return false;
      return true;
    },

    // Where each command draws on the canvas, [x0, y0, x1, y1] in backing pixels (null: nowhere),
    // and the clip it is drawn under, kept on the command list as `boxes` and `clips`.
    measureCommands: function(commands) {
      var boxes = [], clips = [], clip = null;
      var W = PB.canvas.width, H = PB.canvas.height;
      var corners = function(a, b, c, d, e, f, x, y, w, h) {
        var x0 = a * x + c * y + e, y0 = b * x + d * y + f;
        var dxw = a * w, dyw = b * w, dxh = c * h, dyh = d * h;
        var minX = x0 + Math.min(0, dxw) + Math.min(0, dxh), maxX = x0 + Math.max(0, dxw) + Math.max(0, dxh);
        var minY = y0 + Math.min(0, dyw) + Math.min(0, dyh), maxY = y0 + Math.max(0, dyw) + Math.max(0, dyh);
        // Filtering reaches a pixel past the edge.
        var lx = clip ? clip[0] : 0, ly = clip ? clip[1] : 0, hx = clip ? clip[2] : W, hy = clip ? clip[3] : H;
        var x0b = Math.max(Math.floor(minX) - 2, lx), y0b = Math.max(Math.floor(minY) - 2, ly);
        var x1b = Math.min(Math.ceil(maxX) + 2, hx), y1b = Math.min(Math.ceil(maxY) + 2, hy);
        return x0b < x1b && y0b < y1b ? [x0b, y0b, x1b, y1b] : null;
      };
      for (var i = 0; i < commands.length; ++i) {
        var c = commands[i], box = null;
        switch (c[0]) {
          case 0: box = [0, 0, W, H]; clip = null; break;
          case 1:
            clip = c[1] ? [c[2], c[3], c[2] + c[4], c[3] + c[5]] : null;
            box = clip;
            break;
          case 2: box = corners(c[6], c[7], c[8], c[9], c[10], c[11], 0, 0, c[12], c[13]); break;
          case 3: box = corners(c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10]); break;
        }
        boxes.push(box);
        clips.push(clip ? clip.join(',') : '');
      }
      commands.boxes = boxes;
      commands.clips = clips;
    },

    // The rectangles that differ between the frame shown and the next one. The two command lists
    // are matched in order (a longest common subsequence of equal commands under equal clips): a
    // pixel that no unmatched command covers, before or after, sees the same commands in the same
    // order, so only the boxes of the unmatched ones are drawn again. A command added or taken
    // out in the middle (a highlight under the pieces) leaves the commands after it matched. Null
    // when most of the canvas changes.
    changedRegion: function(old, next) {
      if (!old || !old.boxes || old.width !== PB.canvas.width || old.height !== PB.canvas.height) return null;
      var same = function(i, j) { return old.clips[i] === next.clips[j] && PB.sameCommand(old[i], next[j]); };
      var start = 0;
      while (start < old.length && start < next.length && same(start, start)) ++start;
      var end = 0;
      while (end < old.length - start && end < next.length - start &&
             same(old.length - 1 - end, next.length - 1 - end)) ++end;
      var n = old.length - start - end, m = next.length - start - end;
      var rects = [];
      var add = function(box) { if (box) rects.push(box.slice()); };
      if (n * m > 40000) {
        for (var i = start; i < old.length - end; ++i) add(old.boxes[i]);
        for (var j = start; j < next.length - end; ++j) add(next.boxes[j]);
      } else {
        // lengths[(a * (m + 1)) + b]: the longest common run of old[start + a..] and next[start + b..].
        var w = m + 1, lengths = new Uint16Array((n + 1) * w);
        for (var a = n - 1; a >= 0; --a)
          for (var b = m - 1; b >= 0; --b)
            lengths[a * w + b] = same(start + a, start + b) ? lengths[(a + 1) * w + b + 1] + 1
                                 : Math.max(lengths[(a + 1) * w + b], lengths[a * w + b + 1]);
        var x = 0, y = 0;
        while (x < n || y < m) {
          if (x < n && y < m && same(start + x, start + y)) {
            ++x;
            ++y;
          } else if (y >= m || (x < n && lengths[(x + 1) * w + y] >= lengths[x * w + y + 1])) {
            add(old.boxes[start + x++]);
          } else {
            add(next.boxes[start + y++]);
          }
        }
      }
      var areaOf = function(r) { return (r[2] - r[0]) * (r[3] - r[1]); };
      var union = function(r, t) {
        return [Math.min(r[0], t[0]), Math.min(r[1], t[1]), Math.max(r[2], t[2]), Math.max(r[3], t[3])];
      };
      // Overlapping rectangles become one; past eight, the two whose union adds the least. Very
      // many become their union.
      if (rects.length > 48) rects = [rects.reduce(union)];
      for (;;) {
        var best = -1, bestQ = -1, bestGrowth = Infinity;
        for (var p = 0; p < rects.length; ++p)
          for (var q = p + 1; q < rects.length; ++q) {
            var r = rects[p], t = rects[q];
            var overlap = r[0] <= t[2] && t[0] <= r[2] && r[1] <= t[3] && t[1] <= r[3];
            var growth = overlap ? -1 : areaOf(union(r, t)) - areaOf(r) - areaOf(t);
            if (growth < bestGrowth) {
              bestGrowth = growth;
              best = p;
              bestQ = q;
            }
          }
        if (best < 0 || (bestGrowth >= 0 && rects.length <= 8)) break;
        rects[best] = union(rects[best], rects[bestQ]);
        rects.splice(bestQ, 1);
      }
      var area = 0;
      rects.forEach(function(r) { area += areaOf(r); });
      return area > 0.5 * PB.canvas.width * PB.canvas.height ? null : rects;
    },

    // Carries out a frame's commands, all of them or only inside `region` (rectangles of
    // backing pixels); false when a picture was not decoded yet.
    draw: function(commands, region) {
      var g = PB.ctx, complete = true;
      if (PB.clipped) { g.restore(); PB.clipped = false; }
      if (region) {
        g.save();
        g.setTransform(1, 0, 0, 1, 0, 0);
        g.beginPath();
        region.forEach(function(r) { g.rect(r[0], r[1], r[2] - r[0], r[3] - r[1]); });
        g.clip();
      }
      var touches = function(box) {
        if (!box) return false;
        for (var k = 0; k < region.length; ++k) {
          var r = region[k];
          if (box[0] < r[2] && r[0] < box[2] && box[1] < r[3] && r[1] < box[3]) return true;
        }
        return false;
      };
      for (var i = 0; i < commands.length; ++i) {
        var c = commands[i];
        if (region && c[0] >= 2 && !touches(commands.boxes[i])) continue;
        switch (c[0]) {
          case 0:
            if (PB.clipped) { g.restore(); PB.clipped = false; }
            g.setTransform(1, 0, 0, 1, 0, 0);
            g.globalAlpha = 1;
            // Bilinear, as the native hosts draw.
            g.imageSmoothingEnabled = true;
            g.imageSmoothingQuality = 'low';
            g.fillStyle = '#000';
            g.fillRect(0, 0, PB.canvas.width, PB.canvas.height);
            break;
          case 1:
            if (PB.clipped) { g.restore(); PB.clipped = false; }
            if (!c[1]) break;
            g.save();
            g.setTransform(1, 0, 0, 1, 0, 0);
            g.beginPath();
            g.rect(c[2], c[3], c[4], c[5]);
            g.clip();
            PB.clipped = true;
            break;
          case 2: {
            var image = PB.images[c[1]];
            if (!image || !image.bitmap) {
              if (image && !image.failed) complete = false;
              break;
            }
            g.setTransform(c[6], c[7], c[8], c[9], c[10], c[11]);
            g.globalAlpha = Math.min(1, c[14]);
            var source = c[15] === 0xffffff ? image.bitmap : PB.tinted(image, c[15]);
            g.drawImage(source, c[2], c[3], c[4], c[5], 0, 0, c[12], c[13]);
            break;
          }
          case 3:
            g.setTransform(c[1], c[2], c[3], c[4], c[5], c[6]);
            g.globalAlpha = Math.min(1, c[12]);
            g.fillStyle = '#' + ('000000' + c[11].toString(16)).slice(-6);
            g.fillRect(c[7], c[8], c[9], c[10]);
            break;
        }
      }
      if (PB.clipped) { g.restore(); PB.clipped = false; }
      if (region) g.restore();
      return complete;
    },

    writeClipboard: function(text) {
      PB.clipboard = text;
      var fallback = function() {
        var area = document.createElement('textarea');
        area.value = text;
        area.setAttribute('readonly', '');
        area.style.position = 'fixed';
        area.style.opacity = '0';
        document.body.appendChild(area);
        area.select();
        try { document.execCommand('copy'); } catch (err) {}
        document.body.removeChild(area);
      };
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(fallback);
      } else {
        fallback();
      }
    },
  },

  passant_page_start__deps: ['$PB'],
  passant_page_start: function(widthPtr, heightPtr) {
    PB.canvas = Module['canvas'] || document.getElementById('canvas');
    PB.ctx = PB.canvas.getContext('2d', { alpha: false });
    PB.attach();
    var size = PB.measure();
    HEAP32[widthPtr >> 2] = size[0];
    HEAP32[heightPtr >> 2] = size[1];
  },

  passant_page_hidden__deps: ['$PB'],
  passant_page_hidden: function() { return document.visibilityState === 'hidden' ? 1 : 0; },

  passant_page_prefers__deps: ['$PB'],
  passant_page_prefers: function(which) {
    var queries = which === 0 ? ['(prefers-reduced-motion: reduce)']
                              : ['(prefers-contrast: more)', '(forced-colors: active)'];
    return queries.some(function(q) { return window.matchMedia && window.matchMedia(q).matches; }) ? 1 : 0;
  },

  passant_canvas_clear__deps: ['$PB'],
  passant_canvas_clear: function() { PB.commands = [[0]]; },

  passant_canvas_done__deps: ['$PB'],
  passant_canvas_done: function() {
    var commands = PB.commands;
    PB.commands = [];
    if (PB.stale || !PB.sameCommands(commands, PB.shown)) {
      // Only what changed is drawn again; a frame with pictures still being decoded is drawn
      // whole next time.
      PB.measureCommands(commands);
      commands.width = PB.canvas.width;
      commands.height = PB.canvas.height;
      var region = PB.stale ? null : PB.changedRegion(PB.shown, commands);
      PB.stale = !PB.draw(commands, region);
      PB.shown = commands;
      PB.drawTimes.push(performance.now());
      if (PB.drawTimes.length > 600) PB.drawTimes.splice(0, 300);
    }
    PB.framesPainted++;
    if (Module['onFramePainted']) Module['onFramePainted'](!PB.stale);
  },

  passant_canvas_clip__deps: ['$PB'],
  passant_canvas_clip: function(on, x, y, w, h) { PB.commands.push([1, on, x, y, w, h]); },

  passant_canvas_picture__deps: ['$PB'],
  passant_canvas_picture: function(id, sx, sy, sw, sh, a, b, c, d, e, f, w, h, alpha, tint) {
    PB.commands.push([2, id, sx, sy, sw, sh, a, b, c, d, e, f, w, h, alpha, tint]);
  },

  passant_canvas_fill__deps: ['$PB'],
  passant_canvas_fill: function(a, b, c, d, e, f, x, y, w, h, rgb, alpha) {
    PB.commands.push([3, a, b, c, d, e, f, x, y, w, h, rgb, alpha]);
  },

  passant_canvas_save__deps: ['$PB'],
  passant_canvas_save: function(pathPtr) {
    var path = UTF8ToString(pathPtr);
    var jpeg = /\.jpe?g$/i.test(path);
    try {
      var url = PB.canvas.toDataURL(jpeg ? 'image/jpeg' : 'image/png', 0.9);
      var binary = atob(url.substring(url.indexOf(',') + 1));
      var bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      FS.writeFile(path, bytes);
      return 1;
    } catch (err) {
      return 0;
    }
  },

  // A picture of the data pack is a PNG file, or a short JSON text naming the page's own copy
  // (a WebP file next to the page) and its size; that one is fetched now and decoded meanwhile.
  passant_image_open__deps: ['$PB'],
  passant_image_open: function(pathPtr, widthPtr, heightPtr) {
    var path = UTF8ToString(pathPtr);
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (err) {
      return 0;
    }
    var size = PB.pngSize(bytes), url = null;
    if (!size) {
      var ref = PB.pictureRef(bytes);
      if (!ref) return 0;
      size = [ref.width, ref.height];
      url = ref.picture;
    }
    // As kLargestPictureSide: a picture claiming more is refused before it is decoded.
    if (size[0] > 4096 || size[1] > 4096) {
      HEAP32[widthPtr >> 2] = size[0];
      HEAP32[heightPtr >> 2] = size[1];
      return -1;
    }
    var id = PB.nextImage++;
    var image = { path: path, url: url, width: size[0], height: size[1], bitmap: null, pending: true };
    PB.images[id] = image;
    PB.pendingImages++;
    if (url) PB.fetchPicture(image);
    else PB.decodePicture(image, new Blob([bytes], { type: 'image/png' }));
    HEAP32[widthPtr >> 2] = size[0];
    HEAP32[heightPtr >> 2] = size[1];
    return id;
  },

  passant_image_close__deps: ['$PB'],
  passant_image_close: function(id) {
    var image = PB.images[id];
    if (!image) return;
    if (image.bitmap && image.bitmap.close) image.bitmap.close();
    clearTimeout(image.timer);
    image.closed = true;
    // A fetch or a decoding under way settles it when it ends.
    if (!image.fetching && !image.decoding) PB.settle(image);
    delete PB.images[id];
  },

  passant_image_state__deps: ['$PB'],
  passant_image_state: function(id) {
    var image = PB.images[id];
    if (!image || image.failed || image.unfetched) return 2;
    return image.bitmap ? 0 : 1;
  },

  passant_frame_list_read__deps: ['$PB'],
  passant_frame_list_read: function(textPtr) {
    PB.frameList = PB.readFrameList(UTF8ToString(textPtr));
    if (PB.frameList.error) return -1;
    return PB.frameList.hasFrames ? PB.frameList.frames.length : -2;
  },

  // field: -1 error, -2 texture name, -3 scale; else entry `index`, field 0..4.
  passant_frame_list_text__deps: ['$PB'],
  passant_frame_list_text: function(index, field) {
    var list = PB.frameList || {};
    if (index === -1) return PB.give(list.error || '');
    if (index === -2) return PB.give(list.textureName || '');
    if (index === -3) return PB.give(list.scale || '');
    var entry = list.frames && list.frames[index];
    return PB.give(entry ? entry[field] || '' : '');
  },

  // The store is one item of local storage holding every value, so one write replaces it whole.
  // Returns the number of values; -1 when the item is damaged (it is set aside, not overwritten),
  // -2 when local storage cannot be read. An entry of a key or type this version does not know is
  // skipped, and kept for the next write.
  passant_store_read__deps: ['$PB'],
  passant_store_read: function() {
    PB.store = [];
    PB.storeUnknown = {};
    PB.storeChanged = false;
    PB.storeDamagedInPlace = false;
    var raw = null;
    try {
      raw = window.localStorage.getItem(PB.storeKey);
    } catch (err) {
      return -2;
    }
    if (raw === null) return 0;
    var values = null;
    try {
      values = JSON.parse(raw);
    } catch (err) {
      values = null;
    }
    if (values && typeof values === 'object' && !Array.isArray(values)) {
      Object.keys(values).forEach(function(key) {
        var v = values[key];
        if (Array.isArray(v) && v.length === 2 && typeof v[0] === 'string' && v[0].length === 1 &&
            'bisx'.indexOf(v[0]) >= 0 && typeof v[1] === 'string' && /^[\x20-\x7e]+$/.test(key)) {
          PB.store.push([key, v[0], v[1]]);
        } else {
          PB.storeUnknown[key] = v;
        }
      });
      return PB.store.length;
    }
    // The damaged bytes are removed only once their copy is stored; until then no write replaces
    // them (the copy is tried again at every read).
    var setAside = false;
    try {
      window.localStorage.setItem(PB.storeKey + '.damaged-' + Date.now(), raw);
      setAside = true;
      window.localStorage.removeItem(PB.storeKey);
    } catch (err) {
      if (!setAside) console.warn('engine: the damaged store cannot be set aside (' + err.name + '); it is left in place');
    }
    PB.storeDamagedInPlace = !setAside;
    return -1;
  },

  passant_store_changed__deps: ['$PB'],
  passant_store_changed: function() { return PB.storeChanged ? 1 : 0; },

  passant_store_text__deps: ['$PB'],
  passant_store_text: function(index, field) {
    var entry = PB.store && PB.store[index];
    return PB.give(entry ? entry[field] : '');
  },

  passant_store_begin__deps: ['$PB'],
  passant_store_begin: function() { PB.pendingStore = {}; },

  passant_store_put__deps: ['$PB'],
  passant_store_put: function(keyPtr, type, textPtr) {
    PB.pendingStore[UTF8ToString(keyPtr)] = [String.fromCharCode(type), UTF8ToString(textPtr)];
  },

  // A refused write (storage full or turned off) is told to the player on the page; the game keeps
  // the values and writes them at its next save.
  passant_store_commit__deps: ['$PB'],
  passant_store_commit: function() {
    var out = {};
    Object.keys(PB.storeUnknown).forEach(function(key) { out[key] = PB.storeUnknown[key]; });
    Object.keys(PB.pendingStore).forEach(function(key) { out[key] = PB.pendingStore[key]; });
    PB.pendingStore = null;
    var saved = !PB.storeDamagedInPlace;
    try {
      if (saved) window.localStorage.setItem(PB.storeKey, JSON.stringify(out));
    } catch (err) {
      saved = false;
    }
    if (Module['onStoreSaved']) Module['onStoreSaved'](saved);
    return saved ? 1 : 0;
  },

  passant_sound_preload__deps: ['$PB'],
  passant_sound_preload: function(pathPtr) { return PB.soundFor(UTF8ToString(pathPtr)).failed ? 0 : 1; },

  passant_sound_play__deps: ['$PB'],
  passant_sound_play: function(pathPtr, loop, pitch, pan, gain) {
    var s = PB.soundFor(UTF8ToString(pathPtr));
    if (!PB.audio || !s.buffer || PB.audio.state !== 'running') return 0;
    var id = PB.nextSound++;
    var source = PB.audio.createBufferSource();
    source.buffer = s.buffer;
    source.loop = !!loop;
    source.playbackRate.value = pitch > 0 ? pitch : 1;
    var volume = PB.audio.createGain();
    volume.gain.value = gain;
    var last = volume;
    if (PB.audio.createStereoPanner) {
      var panner = PB.audio.createStereoPanner();
      panner.pan.value = Math.max(-1, Math.min(1, pan));
      volume.connect(panner);
      last = panner;
    }
    source.connect(volume);
    last.connect(PB.audio.destination);
    source.onended = function() { delete PB.playing[id]; };
    PB.playing[id] = source;
    source.start();
    PB.effectsPlayed++;
    return id;
  },

  passant_sound_stop_all__deps: ['$PB'],
  passant_sound_stop_all: function() {
    Object.keys(PB.playing).forEach(function(id) {
      try { PB.playing[id].stop(); } catch (err) {}
    });
    PB.playing = {};
  },

  passant_music_play__deps: ['$PB'],
  passant_music_play: function(pathPtr, loop) {
    var path = UTF8ToString(pathPtr);
    if (PB.music && PB.music.path === path && PB.music.source) return;
    PB.stopMusic();
    PB.music = { path: path, loop: !!loop, wanted: true, source: null };
    PB.startMusic();
  },

  passant_music_stop__deps: ['$PB'],
  passant_music_stop: function() {
    PB.stopMusic();
    PB.music = null;
  },

  passant_music_pause__deps: ['$PB'],
  passant_music_pause: function() { if (PB.audio && PB.music) PB.audio.suspend(); },

  passant_music_resume__deps: ['$PB'],
  passant_music_resume: function() { if (PB.audio && PB.music) PB.audio.resume(); },

  passant_music_volume__deps: ['$PB'],
  passant_music_volume: function(volume) {
    PB.musicVolume = volume;
    if (PB.music && PB.music.gain) PB.music.gain.gain.value = volume;
  },

  passant_open_url: function(urlPtr) {
    var url = UTF8ToString(urlPtr);
    var opened = window.open(url, '_blank', 'noopener,noreferrer');
    if (opened) opened.opener = null;
  },

  // The browser's own prompt: the text in memory C++ frees, or 0 when cancelled.
  passant_ask_text__deps: ['$PB'],
  passant_ask_text: function(questionPtr, initialPtr) {
    var text = window.prompt(UTF8ToString(questionPtr), UTF8ToString(initialPtr));
    return text === null ? 0 : PB.give(text);
  },

  passant_clipboard_write__deps: ['$PB'],
  passant_clipboard_write: function(textPtr) { PB.writeClipboard(UTF8ToString(textPtr)); },

  // Share through the page's share sheet where there is one, else through the clipboard.
  passant_share__deps: ['$PB'],
  passant_share: function(titlePtr, textPtr, urlPtr) {
    var data = { title: UTF8ToString(titlePtr), text: UTF8ToString(textPtr), url: UTF8ToString(urlPtr) };
    Object.keys(data).forEach(function(k) { if (!data[k]) delete data[k]; });
    if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
      navigator.share(data).catch(function() {});
      return 1;
    }
    return 0;
  },
};

autoAddDeps(PassantBrowserHost, '$PB');
mergeInto(LibraryManager.library, PassantBrowserHost);
