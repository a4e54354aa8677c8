// The game as an installed page: after one visit with the network on, the service worker keeps
// it, so a reload offline starts the game, a whole game against the computer is played and the
// saves and statistics stay; a download that fails says so and a retry starts the game.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const h = require('./harness.js');

const { PHONE, openGame, waitForNode, findNode, tapNode, play, at, PAWN } = h;
const { MAIN_ONE_PLAYER, MAIN_TWO_PLAYERS, SETUP_START, PLAY_MENU, CONTINUE, REPLAY } = h.buttons;
h.setUp();

// Every file the page fetched from its server is in the service worker's cache.
async function keptForOffline(page) {
  const end = Date.now() + 30000;
  for (;;) {
    const missing = await page.evaluate(async () => {
      if (!navigator.serviceWorker.controller) return ['(no worker yet)'];
      const names = (await caches.keys()).filter((n) => n.startsWith('passant-'));
      if (names.length !== 1) return [`(caches: ${names})`];
      const cache = await caches.open(names[0]);
      const urls = performance.getEntriesByType('resource').map((e) => e.name)
        .filter((u) => new URL(u).origin === location.origin && !u.endsWith('/sw.js'));
      const out = [];
      for (const u of urls) if (!(await cache.match(u))) out.push(u);
      if (!(await cache.match('./'))) out.push('./');
      return out;
    });
    if (missing.length === 0) return;
    if (Date.now() > end) throw new Error(`not kept for offline use: ${missing}`);
    await page.waitForTimeout(250);
  }
}

// The person's move that helps the computer win soonest: the fool's-mate pawns, then the
// king out, then the move that goes farthest up the board.
function helpingMove(moves, board) {
  const king = board.indexOf(6);
  const score = ([[fr, fc], [tr, tc]]) => {
    if (fr === 1 && fc === 5 && tr === 2) return 1000;
    if (fr === 1 && fc === 6 && tr === 3) return 900;
    if (fr * 8 + fc === king) return 500 + tr;
    return tr * 10 - fr;
  };
  return moves.slice().sort((a, b) => score(b) - score(a))[0];
}

// Plays the person's moves until the game ends; with `stopAfter` moves made, returns early.
async function playAgainstComputer(page, stopAfter = Infinity) {
  const end = Date.now() + 240000;
  let made = 0;
  while (!(await findNode(page, REPLAY))) {
    if (Date.now() > end) throw new Error('the game did not end');
    if (made >= stopAfter) return made;
    const state = await page.evaluate(() => window.passantDebug.state());
    const moves = state.turn === 0 ? await page.evaluate(() => window.passantDebug.moves()) : [];
    if (moves.length === 0) {
      await page.waitForTimeout(250);
      continue;
    }
    const [from, to] = helpingMove(moves, state.board);
    await play(page, from, to);
    const moved = await h.waitForBoard(page, (b) => b[at(...from)] === 0, 3000).then(() => true, () => false);
    if (moved) ++made;
    await page.waitForTimeout(400);
  }
  return made;
}

test('after one online visit the game starts offline, plays a whole game against the computer and keeps its saves', async () => {
  const { context, page } = await openGame(PHONE);
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  await h.settled(page);
  await keptForOffline(page);

  await context.setOffline(true);
  await page.reload({ waitUntil: 'domcontentloaded' });
  await waitForNode(page, MAIN_ONE_PLAYER, 60000);
  await tapNode(page, MAIN_ONE_PLAYER);
  await tapNode(page, SETUP_START);
  await waitForNode(page, PLAY_MENU);
  await h.waitForBoard(page, (b) => b[at(1, 4)] === PAWN);
  await h.shot(page, 'phone-offline-game.png');
  await playAgainstComputer(page, 2);
  // Left for the menu, the game is saved; a second offline start offers it again.
  await page.waitForTimeout(1500);
  const saved = await h.board(page);
  await tapNode(page, PLAY_MENU);
  await waitForNode(page, MAIN_ONE_PLAYER);
  await page.reload({ waitUntil: 'domcontentloaded' });
  await waitForNode(page, MAIN_ONE_PLAYER, 60000);
  await tapNode(page, MAIN_ONE_PLAYER);
  await tapNode(page, CONTINUE);
  await waitForNode(page, PLAY_MENU);
  assert.deepStrictEqual(await h.waitForBoard(page, (b) => b.join() === saved.join()), saved, 'the saved game comes back offline');
  const made = await playAgainstComputer(page);
  await h.shot(page, 'phone-offline-game-over.png');
  const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('passant-store')));
  // Each start of a game against the computer counts as played (the resumed one too).
  assert.ok(Number(stored.TOTAL_MATCHS_PLAYED_1[1]) >= 1, `the games are counted (${made} moves after the reload)`);
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

// When the main menu can be tapped (0 before): its buttons on screen, every picture of the frame
// drawn, the page's loading screen gone.
const tappableSince = () => {
  const d = window.passantDebug;
  if (!window.Module || !window.Module.calledRun || !d.complete()) return 0;
  if (!document.getElementById('loading').classList.contains('gone')) return 0;
  return d.nodes().some((n) => /^Button name="[^"]*" tag=24 /.test(n.line)) ? performance.now() : 0;
};

async function reloadToMenu(page, way = 'the reload') {
  await page.reload({ waitUntil: 'commit', timeout: 60000 });
  const end = Date.now() + 60000;
  for (;;) {
    const at = await page.evaluate(tappableSince).catch(() => 0);
    if (at) return at;
    if (Date.now() > end) throw new Error(`${way} never reached a tappable menu`);
    await page.waitForTimeout(25);
  }
}

const median = (values) => {
  const s = values.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

test('an offline reload reaches a tappable menu: its time beside a second online visit', async () => {
  // A network that takes requests and never answers (a weak signal): held until back online.
  let silent = false;
  const held = [];
  const { context, page } = await openGame(PHONE, null, {
    serve: async (route) => {
      if (!silent) return false;
      held.push(route);
      return true;
    },
  });
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  await h.settled(page);
  await keptForOffline(page);
  const ways = {
    'second online visit': async () => {},
    'offline reload': () => context.setOffline(true),
    'reload on a network that does not answer': async () => { silent = true; },
  };
  const times = {};
  for (let round = 0; round < 3; ++round) {
    for (const [way, start] of Object.entries(ways)) {
      await start();
      (times[way] = times[way] || []).push(await reloadToMenu(page, `${way} (round ${round + 1})`));
      await context.setOffline(false);
      silent = false;
      for (const route of held.splice(0)) await route.abort('timedout').catch(() => {});
      await page.waitForTimeout(500);
    }
  }
  const figures = {};
  for (const [way, values] of Object.entries(times)) {
    figures[way] = { median: Math.round(median(values)), runs: values.map(Math.round), unit: 'ms' };
    console.log(`figure: time to a tappable menu, ${way}: ${figures[way].median} ms (${figures[way].runs.join(', ')})`);
  }
  require('fs').writeFileSync(require('path').join(h.artifacts, 'offline-figures.json'), JSON.stringify(figures, null, 2) + '\n');
  await context.close();
});

test('a refused data pack says so on the loading screen; the retry resumes and starts the game', async () => {
  let refusals = 0;
  const { context, page } = await openGame(PHONE, null, {
    serve: async (route, url) => {
      if (/passant\.[0-9a-f]{10}\.data$/.test(url.pathname) && refusals === 0) {
        ++refusals;
        await route.fulfill({ status: 503, body: 'busy' });
        return true;
      }
      return false;
    },
  });
  const retry = page.locator('#retry');
  await retry.waitFor({ state: 'visible', timeout: 30000 });
  assert.match(await page.textContent('#status'), /could not be downloaded/);
  assert.ok(await page.isVisible('#loading'));
  await page.screenshot({ path: require('path').join(h.artifacts, 'phone-download-failed.png') });
  await retry.tap();
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  assert.strictEqual(refusals, 1);
  assert.ok(await page.isHidden('#retry'));
  await h.startTwoPlayerGame(page);
  // The failed download's console line is the only one.
  assert.ok(page.errors.every((e) => /503|Failed to load resource/.test(e)), `${page.errors}`);
  await context.close();
});

test('another theme downloads when chosen, with "Loading…" over the game until it is drawn', async () => {
  const asked = [];
  const { context, page } = await openGame(PHONE, null, {
    serve: async (route, url) => {
      if (/^\/(Chess|Table)_Theme_\d\.[0-9a-f]{10}\.webp$/.test(url.pathname)) asked.push(url.pathname.split('.')[0]);
      if (/^\/Chess_Theme_3\./.test(url.pathname)) {
        await new Promise((r) => setTimeout(r, 2500));
        await route.continue();
        return true;
      }
      return false;
    },
  });
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  await h.settled(page);
  assert.deepStrictEqual(asked.sort(), ['/Chess_Theme_7', '/Table_Theme_1'], 'the first visit loads the chosen theme only');
  await tapNode(page, h.button(3));
  await page.waitForTimeout(1500);
  // Theme 6: pieces of atlas 3, the board of atlas 4.
  await tapNode(page, h.button(15));
  await tapNode(page, h.button(5));
  // The popup stays until the theme's pictures are there, with "Loading…" over it, and every
  // frame meanwhile is drawn whole in the theme before.
  await page.waitForFunction(() => !document.getElementById('busy').hidden, null, { timeout: 5000 });
  assert.match(await page.textContent('#busy'), /Loading…/);
  assert.ok(await page.evaluate(() => window.passantDebug.complete()), 'the frame is whole while the theme loads');
  await page.waitForFunction(() => !window.passantDebug.nodes().some((n) => /^Button name="[^"]*" tag=5 /.test(n.line)), null, { timeout: 20000 });
  await tapNode(page, MAIN_TWO_PLAYERS);
  await waitForNode(page, SETUP_START);
  await page.waitForFunction(() => document.getElementById('busy').hidden && window.passantDebug.complete(), null, { timeout: 20000 });
  assert.ok(asked.includes('/Chess_Theme_3') && asked.includes('/Table_Theme_4'), `${asked}`);
  await h.shot(page, 'phone-theme-6-setup.png');
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test('a new version of the site replaces the old cache on the next visit', async () => {
  const fs = require('fs');
  const os = require('os');
  const path = require('path');
  const { startServer } = require('../serve.js');
  // A copy of the site on a server of its own, so that it can become a new version.
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'passant-site-'));
  fs.cpSync(h.site, copy, { recursive: true });
  const server = await startServer(copy, 0);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const context = await h.env.browser.newContext({ ...PHONE, hasTouch: true, isMobile: true });
  await h.guard(context);
  const page = await context.newPage();
  h.recordErrors(page);
  const cacheNames = () => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('passant-')));
  try {
    await page.goto(address, { waitUntil: 'domcontentloaded' });
    await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
    await keptForOffline(page);
    const [first] = await cacheNames();
    // The next version: a worker of another version (its compressed copies gone with the old).
    const sw = fs.readFileSync(path.join(copy, 'sw.js'), 'utf8');
    const version = /const VERSION = "([0-9a-f]+)";/.exec(sw)[1];
    for (const ext of ['.br', '.gz']) fs.rmSync(path.join(copy, 'sw.js' + ext), { force: true });
    fs.writeFileSync(path.join(copy, 'sw.js'), sw.replace(`"${version}"`, '"0000000000"'));
    await page.reload({ waitUntil: 'domcontentloaded' });
    await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
    const end = Date.now() + 30000;
    let names = await cacheNames();
    while (names.join() !== 'passant-0000000000' && Date.now() < end) {
      await page.waitForTimeout(250);
      names = await cacheNames();
    }
    assert.deepStrictEqual(names, ['passant-0000000000'], `the old cache ${first} is gone`);
    await keptForOffline(page);
    await context.setOffline(true);
    await page.reload({ waitUntil: 'domcontentloaded' });
    await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});

test('a theme whose pictures cannot be downloaded is not taken: the game keeps its theme and says so', async () => {
  // Theme 6 (pieces of atlas 3, the board of atlas 4) offline, and after a new version of the
  // site removed the files this page names.
  const THEME_6 = /^\/(Chess_Theme_3|Table_Theme_4)\.[0-9a-f]{10}\.webp$/;
  const cases = [
    { name: 'offline', refuse: (route) => route.abort('internetdisconnected'), text: /could not be downloaded/, reload: false },
    { name: 'deployed again', refuse: (route) => route.fulfill({ status: 404, body: 'Not Found' }), text: /new version/, reload: true },
  ];
  for (const c of cases) {
    let refusing = true;
    const { context, page } = await openGame(PHONE, null, {
      serve: async (route, url) => {
        if (!refusing || !THEME_6.test(url.pathname)) return false;
        await c.refuse(route);
        return true;
      },
    });
    const theme = async () => (await page.evaluate(() => JSON.parse(localStorage.getItem('passant-store') || '{}'))).KEY_THEME;
    await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
    await h.startTwoPlayerGame(page);
    await play(page, [1, 4], [3, 4]);
    await h.waitForBoard(page, (b) => b[at(3, 4)] === PAWN);
    await h.settled(page);
    await page.waitForTimeout(900);
    await tapNode(page, h.button(3));
    await page.waitForTimeout(1500);
    await tapNode(page, h.button(15));
    await page.waitForSelector('#pictures', { state: 'visible', timeout: 10000 });
    assert.match(await page.textContent('#pictures'), c.text, c.name);
    assert.strictEqual(await page.isVisible('#reload'), c.reload, c.name);
    await tapNode(page, h.button(5));
    await page.waitForFunction(() => !window.passantDebug.nodes().some((n) => /^Button name="[^"]*" tag=5 /.test(n.line)));
    // The game goes on in the theme it had, whole: every picture of the frame drawn, the pieces
    // on their squares.
    await page.waitForFunction(() => window.passantDebug.complete() && document.getElementById('busy').hidden, null, { timeout: 10000 });
    await h.waitForBoard(page, (b) => b[at(3, 4)] === PAWN && b[at(0, 4)] === 6);
    assert.notDeepStrictEqual(await theme(), ['i', '6'], `${c.name}: the theme not taken is not stored`);
    await page.screenshot({ path: require('path').join(h.artifacts, `phone-theme-refused-${c.reload ? 'deployed' : 'offline'}.png`) });
    if (c.reload) {
      // The reload offered brings the game back: the running game was saved as the page went.
      await Promise.all([page.waitForNavigation(), page.click('#reload')]);
      await tapNode(page, MAIN_TWO_PLAYERS);
      await tapNode(page, CONTINUE);
      await h.waitForBoard(page, (b) => b[at(3, 4)] === PAWN && b[at(1, 4)] === 0);
    } else {
      // Back online, the theme chosen again is taken.
      refusing = false;
      await tapNode(page, h.button(3));
      await page.waitForTimeout(1500);
      await tapNode(page, h.button(15));
      await tapNode(page, h.button(5));
      await page.waitForFunction(() => !window.passantDebug.nodes().some((n) => /^Button name="[^"]*" tag=5 /.test(n.line)));
      await page.waitForFunction(() => window.passantDebug.complete() && document.getElementById('busy').hidden, null, { timeout: 10000 });
      assert.deepStrictEqual(await theme(), ['i', '6']);
      await h.shot(page, 'phone-theme-6-after-offline.png');
    }
    assert.ok(page.errors.every((e) => /Failed to load resource|ERR_INTERNET_DISCONNECTED|404/.test(e)), `${page.errors}`);
    await context.close();
  }
});
