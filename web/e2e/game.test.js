// End-to-end tests of the page in headless Chromium, driven by touch like a phone.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const path = require('path');
const fs = require('fs');
const h = require('./harness.js');

const { artifacts, PHONE, TABLET, PAWN, KNIGHT, T2, openGame, findNode, waitForNode, tapDesign,
  tapNode, button, play, waitForBoard, at, shot, startTwoPlayerGame } = h;
const { MAIN_TWO_PLAYERS, MAIN_ONE_PLAYER, SETUP_START, PLAY_MENU, CONTINUE, MAIN_MORE_GAMES, MAIN_SHARE } = h.buttons;
const env = h.setUp();

// The fool's mate by taps: from, to and the piece that stands on to afterwards.
const QUEEN = 5;
const FOOLS_MATE = [
  [[1, 5], [2, 5], PAWN],
  [[6, 4], [4, 4], PAWN + T2],
  [[1, 6], [3, 6], PAWN],
  [[7, 3], [3, 7], QUEEN + T2],
];
async function playFoolsMate(page) {
  for (const [from, to, piece] of FOOLS_MATE) {
    await play(page, from, to);
    await waitForBoard(page, (b) => b[at(...to)] === piece && b[at(...from)] === 0);
    await page.waitForTimeout(900);
  }
}

test('the page shows its loading screen at once and reaches the main menu without console errors', async () => {
  const { context, page } = await openGame(PHONE);
  assert.ok(await page.isVisible('#loading'), 'the loading screen is shown before the game starts');
  await page.screenshot({ path: path.join(artifacts, 'phone-loading.png') });
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  await shot(page, 'phone-main-menu.png');
  const layout = await page.evaluate(() => ({
    scrollable: document.documentElement.scrollHeight > window.innerHeight || document.documentElement.scrollWidth > window.innerWidth,
    canvas: (() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.width, r.height]; })(),
    backing: [document.getElementById('canvas').width, document.getElementById('canvas').height],
    loadingGone: document.getElementById('loading').classList.contains('gone'),
  }));
  assert.strictEqual(layout.scrollable, false);
  assert.deepStrictEqual(layout.canvas, [390, 844], 'the game fills the phone screen');
  assert.deepStrictEqual(layout.backing, [1170, 2532], 'drawn in device pixels');
  assert.ok(layout.loadingGone);
  // The very first touch of the page is heard; a double tap does not zoom the page.
  await tapNode(page, MAIN_TWO_PLAYERS);
  await waitForNode(page, SETUP_START);
  assert.strictEqual(await page.evaluate(() => window.Module.passantEffectsPlayed()), 1, 'the button sound of the first tap');
  const centre = await page.evaluate(() => window.passantDebug.toPage(384, 900));
  await page.touchscreen.tap(centre.x, centre.y);
  await page.touchscreen.tap(centre.x, centre.y);
  await page.waitForTimeout(300);
  assert.strictEqual(await page.evaluate(() => window.visualViewport.scale), 1);
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test('two players by taps: setup, a few moves, the game state matches; the menu button saves it for after a reload', async () => {
  const { context, page } = await openGame(PHONE);
  await tapNode(page, MAIN_TWO_PLAYERS);
  await waitForNode(page, SETUP_START);
  await shot(page, 'phone-setup.png');
  await tapNode(page, SETUP_START);
  await waitForNode(page, PLAY_MENU);
  let squares = await waitForBoard(page, (b) => b[at(1, 4)] === PAWN);
  await shot(page, 'phone-two-players-start.png');

  const moves = [
    [[1, 4], [3, 4], PAWN],           // team 1 pawn two squares
    [[6, 4], [4, 4], PAWN + T2],      // team 2 answers
    [[0, 6], [2, 5], KNIGHT],         // team 1 knight out
    [[7, 1], [5, 2], KNIGHT + T2],    // team 2 knight out
  ];
  for (const [from, to, piece] of moves) {
    await play(page, from, to);
    squares = await waitForBoard(page, (b) => b[at(...to)] === piece && b[at(...from)] === 0);
    await page.waitForTimeout(900);
  }
  assert.strictEqual(await page.evaluate(() => window.Module.passantAudioState()), 'running', 'the first touch unlocked sound');
  assert.ok(await page.evaluate(() => window.Module.passantEffectsPlayed()) > 0, 'moves and buttons are heard');
  const expected = [2, 3, 4, 5, 6, 4, 0, 2, 1, 1, 1, 1, 0, 1, 1, 1];
  assert.deepStrictEqual(squares.slice(0, 16), expected);
  assert.strictEqual(squares[at(3, 4)], PAWN);
  assert.strictEqual(squares[at(2, 5)], KNIGHT);
  assert.strictEqual(squares[at(4, 4)], PAWN + T2);
  assert.strictEqual(squares[at(5, 2)], KNIGHT + T2);
  assert.strictEqual(squares.filter((c) => c !== 0).length, 32);
  await shot(page, 'phone-two-players-after-moves.png');

  await tapNode(page, PLAY_MENU);
  await waitForNode(page, MAIN_TWO_PLAYERS);
  await page.reload({ waitUntil: 'domcontentloaded' });
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  await tapNode(page, MAIN_TWO_PLAYERS);
  await waitForNode(page, CONTINUE);
  await shot(page, 'phone-continue-offered.png');
  await tapNode(page, CONTINUE);
  await waitForNode(page, PLAY_MENU);
  const restored = await waitForBoard(page, (b) => b[at(3, 4)] === PAWN);
  assert.deepStrictEqual(restored, squares, 'the saved game comes back after the reload');
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test('against the computer: a move by touch is answered', async () => {
  const { context, page } = await openGame(PHONE);
  await tapNode(page, MAIN_ONE_PLAYER);
  await tapNode(page, SETUP_START);
  await waitForNode(page, PLAY_MENU);
  const start = await waitForBoard(page, (b) => b[at(1, 4)] === PAWN);
  const team2Before = start.map((c, i) => (c > T2 ? i : -1)).filter((i) => i >= 0).join(',');
  await play(page, [1, 4], [3, 4]);
  await waitForBoard(page, (b) => b[at(3, 4)] === PAWN);
  const answered = await waitForBoard(page, (b) => b.map((c, i) => (c > T2 ? i : -1)).filter((i) => i >= 0).join(',') !== team2Before, 30000);
  assert.strictEqual(answered.filter((c) => c > T2).length, 16, 'the computer moved one of its pieces');
  await shot(page, 'phone-against-computer.png');
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test('tablet size: the main menu and a game fill the screen', async () => {
  const { context, page } = await openGame(TABLET);
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  await shot(page, 'tablet-main-menu.png');
  await startTwoPlayerGame(page);
  await shot(page, 'tablet-two-players.png');
  const canvasSize = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { css: [r.width, r.height], backing: [c.width, c.height] };
  });
  assert.deepStrictEqual(await canvasSize(), { css: [820, 1180], backing: [1640, 2360] });
  // Turned to landscape, the game is laid out again for the widest portrait shape, whole and
  // centred; turned back, it fills the screen again.
  const boxWhere = async (check) => {
    let box;
    for (let tries = 0; tries < 50; ++tries) {
      box = await page.evaluate(() => window.passantDebug.gameBox());
      if (check(box)) return box;
      await page.waitForTimeout(100);
    }
    assert.fail(`the game's box: ${JSON.stringify(box)}`);
  };
  await page.setViewportSize({ width: 1180, height: 820 });
  const box = await boxWhere((b) => Math.abs(b.width - 820 * 768 / 1024) < 2);
  assert.deepStrictEqual(await canvasSize(), { css: [1180, 820], backing: [2360, 1640] });
  assert.ok(Math.abs(box.height - 820) < 1 && box.top > -1, `the game is whole: ${JSON.stringify(box)}`);
  assert.ok(Math.abs(box.left - (1180 - box.width) / 2) < 1, `the game is centred: ${JSON.stringify(box)}`);
  await shot(page, 'tablet-landscape.png');
  await page.setViewportSize({ width: 820, height: 1180 });
  await boxWhere((b) => Math.abs(b.width - 820) < 1 && Math.abs(b.height - 1180) < 1);
  assert.deepStrictEqual(await canvasSize(), { css: [820, 1180], backing: [1640, 2360] });
  await play(page, [1, 4], [3, 4]);
  await waitForBoard(page, (b) => b[at(3, 4)] === PAWN);
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test('the page hidden saves the running game and stops drawing; shown again, the game goes on', async () => {
  const { context, page } = await openGame(PHONE);
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  await startTwoPlayerGame(page);
  await play(page, [1, 3], [3, 3]);
  await waitForBoard(page, (b) => b[at(3, 3)] === PAWN);
  await page.waitForTimeout(900);
  const setVisibility = (state) => page.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', { value: s, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  const painted = () => page.evaluate(() => window.Module.passantFramesPainted());
  await setVisibility('hidden');
  const stored = JSON.parse(await page.evaluate(() => window.localStorage.getItem('passant-store')));
  assert.deepStrictEqual(stored.HAVE_SAVE_GAME, ['b', 'true'], 'the running game was stored when the page was hidden');
  const before = await painted();
  await page.waitForTimeout(500);
  assert.strictEqual(await painted(), before, 'nothing is drawn while hidden');
  await setVisibility('visible');
  await page.waitForTimeout(500);
  assert.ok(await painted() > before, 'drawing goes on when shown');
  const shown = JSON.parse(await page.evaluate(() => window.localStorage.getItem('passant-store')));
  assert.notDeepStrictEqual(shown.HAVE_SAVE_GAME, ['b', 'true'], 'shown again, the game is no longer offered as saved');
  await play(page, [6, 3], [4, 3]);
  await waitForBoard(page, (b) => b[at(4, 3)] === PAWN + T2);
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test('links open in a new tab; sharing goes to the share sheet, or to the clipboard without one', async () => {
  const { context, page } = await openGame(PHONE);
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  const popup = context.waitForEvent('page', { timeout: 10000 });
  await tapNode(page, MAIN_MORE_GAMES);
  const opened = await popup;
  await opened.waitForLoadState().catch(() => {});
  assert.ok(context.refused.some((url) => /^https:\/\//.test(url)), `a new tab asked for the link: ${context.refused}`);
  await opened.close();

  await page.evaluate(() => {
    window.sharedData = null;
    navigator.share = (data) => { window.sharedData = data; return Promise.resolve(); };
  });
  await tapNode(page, MAIN_SHARE);
  await page.waitForFunction(() => window.sharedData !== null, null, { timeout: 5000 });
  assert.match((await page.evaluate(() => window.sharedData)).url, /^https:\/\//);
  await context.close();

  const second = await openGame(PHONE);
  await second.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: env.address });
  await waitForNode(second.page, MAIN_TWO_PLAYERS, 60000);
  await second.page.evaluate(() => { delete navigator.share; Navigator.prototype.share = undefined; });
  await tapNode(second.page, MAIN_SHARE);
  await second.page.waitForTimeout(500);
  assert.match(await second.page.evaluate(() => navigator.clipboard.readText()), /^https:\/\//);
  assert.deepStrictEqual(second.page.errors, []);
  await second.context.close();
});

test('a damaged store gives an empty store, is kept aside, and the game still plays', async () => {
  const { context, page } = await openGame(PHONE, () => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('passant-store', '{"KEY_THEME": ["i", "3"], broken');
    }
  });
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  const keys = await page.evaluate(() => Object.keys(localStorage));
  assert.ok(keys.some((k) => k.startsWith('passant-store.damaged-')), `the damaged store is kept: ${keys}`);
  const aside = await page.evaluate(() => localStorage.getItem(Object.keys(localStorage).find((k) => k.startsWith('passant-store.damaged-'))));
  assert.strictEqual(aside, '{"KEY_THEME": ["i", "3"], broken');
  await startTwoPlayerGame(page);
  await play(page, [1, 4], [3, 4]);
  await waitForBoard(page, (b) => b[at(3, 4)] === PAWN);
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test('a picture whose header claims 65535 x 65535 pixels is refused before it is decoded, and the game runs', async () => {
  // The data pack with the logo's entry replaced by a PNG header of that size, padded to its length.
  const serve = async (route, url) => {
    if (!url.pathname.endsWith('.data')) return false;
    const response = await route.fetch();
    const pack = Buffer.from(await response.body());
    const length = pack.readUInt32LE(0);
    let offset = 4 + length;
    for (const [name, size] of JSON.parse(pack.subarray(4, 4 + length).toString())) {
      if (name === 'images/logo_app.png') {
        const header = Buffer.alloc(size);
        Buffer.from([137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13]).copy(header);
        header.write('IHDR', 12, 'latin1');
        header.writeUInt32BE(65535, 16);
        header.writeUInt32BE(65535, 20);
        header.copy(pack, offset);
      }
      offset += size;
    }
    await route.fulfill({ response, body: pack });
    return true;
  };
  const lines = [];
  const { context, page } = await openGame(PHONE, null, {
    serve,
    beforeGoto: (p) => p.on('console', (m) => lines.push(m.text())),
  });
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  assert.ok(lines.includes('engine: the picture /resources/images/logo_app.png claims 65535 x 65535 pixels, ' +
                           'more than 4096 x 4096; it is not loaded'), lines.join('\n'));
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test('a whole two-player game by taps: the fool\'s mate ends it and the winner is shown', async () => {
  const { context, page } = await openGame(PHONE);
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  await startTwoPlayerGame(page);
  await playFoolsMate(page);
  await waitForNode(page, /^Label .* text="Black wins"/);
  await waitForNode(page, button(28));
  await shot(page, 'phone-two-players-game-over.png');
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test('"Copy game" hands the PGN to the share sheet, or to the clipboard without one', async () => {
  const { Chess } = require('chess.js');
  for (const withShareSheet of [true, false]) {
    const { context, page } = await openGame(PHONE);
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: env.address });
    await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
    await page.evaluate((sheet) => {
      window.sharedData = null;
      if (sheet) {
        navigator.share = (data) => { window.sharedData = data; return Promise.resolve(); };
      } else {
        delete navigator.share;
        Navigator.prototype.share = undefined;
      }
    }, withShareSheet);
    await startTwoPlayerGame(page);
    await playFoolsMate(page);
    await tapNode(page, button(30));
    let pgn;
    if (withShareSheet) {
      await page.waitForFunction(() => window.sharedData !== null, null, { timeout: 5000 });
      pgn = (await page.evaluate(() => window.sharedData)).text;
    } else {
      await page.waitForTimeout(500);
      pgn = await page.evaluate(() => navigator.clipboard.readText());
    }
    const chess = new Chess();
    chess.loadPgn(pgn);
    assert.deepStrictEqual(chess.history(), ['f3', 'e5', 'g4', 'Qh4#'], pgn);
    assert.ok(chess.isCheckmate(), pgn);
    assert.match(pgn, /\[Result "0-1"\]/);
    assert.deepStrictEqual(page.errors, []);
    await context.close();
  }
});

test('a mouse works as a finger (desktop browsers)', async () => {
  const context = await env.browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.route('**/*', (route) => (new URL(route.request().url()).hostname === '127.0.0.1' ? route.continue() : route.abort()));
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(env.address, { waitUntil: 'domcontentloaded' });
  const node = await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  const p = await page.evaluate(([x, y]) => window.passantDebug.toPage(x, y), [node.x, node.y]);
  // The pointer cursor over a button, the arrow elsewhere.
  const cursor = () => page.evaluate(() => document.getElementById('canvas').style.cursor);
  await page.mouse.move(p.x, p.y);
  assert.strictEqual(await cursor(), 'pointer');
  const empty = await page.evaluate(() => window.passantDebug.toPage(60, 60));
  await page.mouse.move(empty.x, empty.y);
  assert.strictEqual(await cursor(), '');
  await page.mouse.click(p.x, p.y, { button: 'right' });
  await page.waitForTimeout(300);
  assert.ok(await findNode(page, MAIN_TWO_PLAYERS), 'the right button does nothing');
  await page.mouse.click(p.x, p.y);
  await waitForNode(page, SETUP_START);
  await shot(page, 'desktop-setup.png');
  assert.deepStrictEqual(errors, []);
  await context.close();
});

// The theme strip of the settings popup: its content's x (design units).
async function stripX(page) {
  const strip = await findNode(page, /^ScrollContent .* size=\(2120,170\)/);
  return strip ? Number(/pos=\(([-\d.]+),/.exec(strip.line)[1]) : null;
}

test('keys and the wheel (desktop browsers): Escape opens and closes the in-game menu, the wheel turns the theme strip', async () => {
  const context = await env.browser.newContext({ viewport: { width: 1280, height: 800 }, hasTouch: true });
  await h.guard(context);
  const page = await context.newPage();
  h.recordErrors(page);
  await page.goto(env.address, { waitUntil: 'domcontentloaded' });
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  await startTwoPlayerGame(page);
  await h.settled(page);
  const BACK = button(5);
  // The board's square has the focus: Escape puts a picked-up piece down and stays there...
  await page.waitForFunction(() => document.activeElement && document.activeElement.dataset.index === '12');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /selected/.test(document.activeElement.getAttribute('aria-label')));
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !/selected/.test(document.activeElement.getAttribute('aria-label')));
  await page.waitForTimeout(300);
  assert.strictEqual(await findNode(page, BACK), null, 'Escape that put a piece down opens no menu');
  // ...with nothing picked up it opens the menu, and closes it again from the menu's own controls.
  await page.keyboard.press('Escape');
  await waitForNode(page, BACK);
  // The strip slides to the chosen theme as the menu opens.
  let x0 = null;
  for (let x = await stripX(page); x !== x0; x = await stripX(page)) {
    x0 = x;
    await page.waitForTimeout(300);
  }
  const over = await page.evaluate(() => window.passantDebug.toPage(384, 236));
  await page.mouse.move(over.x, over.y);
  await page.mouse.wheel(0, -100);
  await page.waitForFunction((x) => window.passantDebug.nodes().some((n) =>
    /^ScrollContent .* size=\(2120,170\)/.test(n.line) && !n.line.includes(`pos=(${x},`)), x0);
  const x1 = await stripX(page);
  assert.ok(Math.abs(x1 - x0 - 60) < 0.5, `a notch up moves the strip a step right: ${x0} to ${x1}`);
  await page.mouse.wheel(0, 100);
  await page.waitForFunction((x) => window.passantDebug.nodes().some((n) =>
    /^ScrollContent .* size=\(2120,170\)/.test(n.line) && n.line.includes(`pos=(${x},`)), x0);
  // Enter on the focused Back control is that control's (the menu takes every key, and would
  // keep it from being pressed); Escape there goes to the game.
  const menuShut = () => page.waitForFunction(() => !window.passantDebug.nodes().some((n) => /^Button name="[^"]*" tag=5 /.test(n.line)));
  assert.strictEqual(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Back');
  await page.keyboard.press('Enter');
  await menuShut();
  await page.keyboard.press('Escape');
  await waitForNode(page, BACK);
  await page.keyboard.press('Escape');
  await menuShut();
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test('the page keeps to the server\'s Content-Security-Policy; a second visit downloads nothing unchanged', async () => {
  const answers = [];
  const record = (request, response) => response.on('finish', () => answers.push([request.url, response.statusCode]));
  env.server.on('request', record);
  // A browser profile on disk, as a player's: an incognito context keeps no large file in its cache.
  // Routing would turn the cache off, so this context is watched instead: the page asks nothing of
  // any other host.
  const profile = fs.mkdtempSync(path.join(require('os').tmpdir(), 'passant-profile-'));
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const context = await h.chromium.launchPersistentContext(profile, { executablePath: h.chromiumPath(), args, ...PHONE, hasTouch: true, isMobile: true });
  const elsewhere = [];
  context.on('request', (r) => { if (new URL(r.url()).hostname !== '127.0.0.1') elsewhere.push(r.url()); });
  await context.addInitScript(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.violations.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  const visit = async () => {
    const page = await context.newPage();
    page.errors = [];
    page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
    page.on('pageerror', (e) => page.errors.push(e.message));
    await page.goto(env.address, { waitUntil: 'domcontentloaded' });
    await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
    await h.settled(page);
    return page;
  };
  try {
    const first = await visit();
    assert.ok(answers.some(([url, status]) => /passant\.[0-9a-f]{10}\.wasm$/.test(url) && status === 200), `the first visit: ${answers}`);
    answers.length = 0;
    const second = await visit();
    // The files named after their contents come from the browser's own copies; the page itself
    // is asked again and is unchanged.
    assert.ok(answers.some(([url]) => url === '/'), `the second visit asks for the page: ${answers}`);
    assert.deepStrictEqual(answers.filter(([, status]) => status !== 304), [], 'every file of the second visit is unchanged (304)');
    for (const page of [first, second]) {
      assert.deepStrictEqual(await page.evaluate(() => window.violations), []);
      assert.deepStrictEqual(page.errors, []);
    }
    assert.deepStrictEqual(elsewhere, []);
  } finally {
    env.server.off('request', record);
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
