// long_game_bench.js: whether a long game costs more than a short one in the phone page
// (390 × 844 at device scale 3, headless Chromium, DevTools protocol, the CPU 4× slower).
// The saved games of 50, 500 and 5000 half-moves that `long_game_bench --page-games DIR`
// writes are put in the page's store; each is resumed ("Continue") and played on by taps. Per
// page built (several can be compared side by side in one run) and game, medians of all rounds:
//   restore  main-thread time from the tap on "Continue" until the screen stands still
//   first    from that tap to the first frame of the game screen
//   tap      from the tap on a move's square to its first frame
//   rate     frames a second while the piece slides
//   move     main-thread time of one move (its taps and frames until it stands still)
// and each as a ratio to the 50 half-move game of the same page.
//   node web/bench/long_game_bench.js GAMES_DIR SITE [SITE ...]   (ROUNDS=3, MOVES=6, CPU=4)
'use strict';

const fs = require('fs');
const path = require('path');
const h = require('../e2e/harness.js');
const { startServer } = require('../serve.js');

const LENGTHS = [50, 500, 5000];
const ROUNDS = Number(process.env.ROUNDS || 3);
const MOVES = Number(process.env.MOVES || 6);
const CPU = Number(process.env.CPU || 4);
const { PHONE, PAWN } = h;
const { MAIN_TWO_PLAYERS, CONTINUE, PLAY_MENU } = h.buttons;

const median = (values) => {
  const v = values.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  if (v.length === 0) return NaN;
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

async function taskMilliseconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return 1000 * metrics.find((m) => m.name === 'TaskDuration').value;
}

const drawTimes = (page) => page.evaluate(() => window.Module.passantDrawTimes());

// Waits until no frame has been drawn for `quiet` ms.
async function standStill(page, quiet = 600, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const [last, now] = await page.evaluate(() => {
      const t = window.Module.passantDrawTimes();
      return [t.length ? t[t.length - 1] : 0, performance.now()];
    });
    if (now - last >= quiet || Date.now() > end) return;
    await page.waitForTimeout(100);
  }
}

// A seeded source of numbers (the same moves in every run).
function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

// A quiet move of a piece other than a pawn: no capture, no promotion, the game goes on.
async function quietMove(page, next) {
  const squares = await h.board(page);
  const moves = (await page.evaluate(() => window.passantDebug.moves())).filter(([from, to]) =>
    squares[h.at(...to)] === 0 && squares[h.at(...from)] % 20 !== PAWN);
  return moves.length ? moves[Math.floor(next() * moves.length)] : null;
}

async function session(store, seed) {
  // The saved game in the store of a fresh context, before the page first reads it.
  const script = `if (!localStorage.getItem('passant-store')) localStorage.setItem('passant-store', ${JSON.stringify(store)});`;
  const { context, page } = await h.openGame(PHONE, script);
  const figures = { restore: [], first: [], tap: [], rate: [], move: [] };
  try {
    await h.waitForNode(page, MAIN_TWO_PLAYERS, 60000);
    await h.settled(page);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU });
    await h.tapNode(page, MAIN_TWO_PLAYERS);
    const button = await h.waitForNode(page, CONTINUE, 60000);
    await standStill(page);

    const busy0 = await taskMilliseconds(cdp);
    const tapped = await page.evaluate(() => performance.now());
    await h.tapDesign(page, button.x, button.y);
    await h.waitForBoard(page, (b) => b.length === 64, 120000);
    await standStill(page);
    figures.restore.push((await taskMilliseconds(cdp)) - busy0);
    const firstFrame = (await drawTimes(page)).find((t) => t > tapped);
    figures.first.push(firstFrame - tapped);

    const next = random(seed);
    for (let i = 0; i < MOVES; ++i) {
      const move = await quietMove(page, next);
      if (!move) break;
      const [from, to] = move;
      const before = await taskMilliseconds(cdp);
      const a = await page.evaluate(([r, c]) => window.passantDebug.square(r, c), from);
      await h.tapDesign(page, a.x, a.y);
      await page.waitForTimeout(300);
      const b = await page.evaluate(([r, c]) => window.passantDebug.square(r, c), to);
      const start = await page.evaluate(() => performance.now());
      await h.tapDesign(page, b.x, b.y);
      await h.waitForBoard(page, (s) => s[h.at(...from)] === 0 && s[h.at(...to)] !== 0, 30000);
      await page.waitForTimeout(1300);
      await standStill(page);
      figures.move.push((await taskMilliseconds(cdp)) - before);
      const times = (await drawTimes(page)).filter((t) => t > start);
      if (times.length < 2) continue;
      figures.tap.push(times[0] - start);
      const during = times.filter((t) => t <= times[0] + 450);
      figures.rate.push((during.length - 1) / ((during[during.length - 1] - times[0]) / 1000));
    }
    if (page.errors.length) console.error(`page errors: ${page.errors.join(' | ')}`);
  } finally {
    await context.close();
  }
  return figures;
}

async function main() {
  const [gamesDir, ...sites] = process.argv.slice(2);
  if (!gamesDir || sites.length === 0) {
    console.error('usage: node web/bench/long_game_bench.js GAMES_DIR SITE [SITE ...]');
    process.exit(2);
  }
  const stores = LENGTHS.map((n) => fs.readFileSync(path.join(gamesDir, `game-${n}.json`), 'utf8'));
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  h.env.browser = await h.chromium.launch({ executablePath: h.chromiumPath(), args });
  const servers = [];
  for (const site of sites) servers.push(await startServer(path.resolve(site), 0));
  const results = sites.map(() => LENGTHS.map(() => ({ restore: [], first: [], tap: [], rate: [], move: [] })));
  try {
    // Pages and games take turns, round after round, so that the machine's load falls on each alike.
    for (let round = 0; round < ROUNDS; ++round) {
      for (let s = 0; s < sites.length; ++s) {
        h.env.address = `http://127.0.0.1:${servers[s].address().port}/`;
        for (let i = 0; i < LENGTHS.length; ++i) {
          const f = await session(stores[i], 7 + round);
          for (const key of Object.keys(f)) results[s][i][key].push(...f[key]);
        }
      }
    }
  } finally {
    await h.env.browser.close();
    for (const server of servers) server.close();
  }
  const keys = [['restore', 'ms'], ['first', 'ms'], ['tap', 'ms'], ['rate', '/s'], ['move', 'ms']];
  console.log(`long_game_bench (page) ${PHONE.viewport.width}x${PHONE.viewport.height}@${PHONE.deviceScaleFactor}, ` +
              `CPU ${CPU}x slower, ${ROUNDS} rounds, ${MOVES} moves a game; medians (ratio to 50)`);
  for (let s = 0; s < sites.length; ++s) {
    console.log(`\n${sites[s]}`);
    console.log(['half-moves', ...keys.map(([k, u]) => `${k} (${u})`)].map((t) => t.padStart(18)).join(''));
    for (let i = 0; i < LENGTHS.length; ++i) {
      const cells = keys.map(([k]) => {
        const value = median(results[s][i][k]), base = median(results[s][0][k]);
        return `${value.toFixed(1)} (${(value / base).toFixed(2)}x)`.padStart(18);
      });
      console.log([String(LENGTHS[i]).padStart(18), ...cells].join(''));
    }
  }
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
