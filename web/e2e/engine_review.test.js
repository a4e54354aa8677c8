// The engine's review in the page: a saved game of 60 moves resumed, reviewed to the end in time
// slices on the frame loop, and its classes the same as chess-console's (the desktop's own review,
// at the same bound) once "Copy game" hands the annotated PGN out.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const { execFile } = require('child_process');
const { Chess } = require('chess.js');
const h = require('./harness.js');
const { consolePath } = require('./console.js');
const { benchmarkGame, storeOf, openReview, reviewMessage, ANALYSE, PLIES } = require('./review_game.js');

const env = h.setUp();
const { openGame, tapNode, PHONE, button } = h;

// chess-console's classes of the same game, one per half-move ("-" for none).
function consoleClasses(game) {
  return new Promise((resolve, reject) => {
    const child = execFile(consolePath(), ['analyse'], (err, out) => {
      if (err) return reject(err);
      return resolve(out.split('\n').filter((line) => /^\d+\.(\.\.)? /.test(line)).map((line) => line.split(' ')[3]));
    });
    child.stdin.end(game.pgn());
  });
}

// The classes the page's PGN carries, one per half-move.
function pgnClasses(pgn) {
  const names = { '?!': 'inaccuracy', '?': 'mistake', '??': 'blunder' };
  const body = pgn.replace(/\[[^\]]*\]\s*/g, '').replace(/\{[^}]*\}/g, ' ');
  return body.split(/\s+/).filter((t) => t && !/^\d+\.+$/.test(t) && !/^(1-0|0-1|1\/2-1\/2|\*)$/.test(t))
    .map((san) => names[(san.match(/(\?\?|\?!|\?)$/) || [''])[0]] || '-');
}

test('a 60-move game reviewed in the page gets the desktop\'s classes', { timeout: 600000 }, async () => {
  const game = benchmarkGame();
  const store = storeOf(game);
  // The desktop's review of the same game runs meanwhile.
  const desktop = consoleClasses(game);
  const { context, page } = await openGame(PHONE, (item) => {
    if (!localStorage.getItem('passant-store')) localStorage.setItem('passant-store', item);
    navigator.share = (data) => { window.sharedData = data; return Promise.resolve(); };
  }, { initArg: JSON.stringify(store) });
  await openReview(page);
  await tapNode(page, ANALYSE);
  const started = Date.now();
  let text = await reviewMessage(page);
  assert.match(text, /^Analysing \d+\/121$/);
  while (/^Analysing/.test(text)) {
    assert.ok(Date.now() - started < 540000, `still ${text}`);
    await page.waitForTimeout(500);
    text = await reviewMessage(page);
  }
  console.log(`# the page reviewed 121 positions in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  await h.shot(page, 'phone-engine-review.png');

  // Out of the review, the in-game settings' "Copy game" hands out the annotated game.
  await page.keyboard.press('Escape');
  await page.waitForTimeout(500);
  await page.keyboard.press('Escape');
  await tapNode(page, button(25));
  await page.waitForFunction(() => window.sharedData, null, { timeout: 5000 });
  const pgn = (await page.evaluate(() => window.sharedData)).text;
  const chess = new Chess();
  chess.loadPgn(pgn);
  assert.deepStrictEqual(chess.history(), game.history());
  assert.strictEqual(chess.getComments().length, PLIES, pgn);
  const classes = pgnClasses(pgn);
  assert.strictEqual(classes.length, PLIES, pgn);
  assert.deepStrictEqual(classes, await desktop, pgn);
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});
