// The browser's store: two pages of the game on one local storage keep each other's writes; a
// refused write is told on the page; entries of unknown keys or types are kept, not a reason to
// throw the store away.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const h = require('./harness.js');

const { PHONE, PAWN, openGame, recordErrors, waitForNode, tapNode, play, waitForBoard, at, startTwoPlayerGame, saveAGame } = h;
const { MAIN_TWO_PLAYERS, PLAY_MENU, CONTINUE } = h.buttons;
const env = h.setUp();

const stored = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('passant-store')));

test('two pages of the game keep each other\'s writes: a game saved in one is offered in the other', async () => {
  const { context, page: first } = await openGame(PHONE);
  const second = await context.newPage();
  recordErrors(second);
  await second.goto(env.address, { waitUntil: 'domcontentloaded' });
  await waitForNode(first, MAIN_TWO_PLAYERS, 60000);
  await waitForNode(second, MAIN_TWO_PLAYERS, 60000);

  await saveAGame(first);
  assert.deepStrictEqual((await stored(first)).HAVE_SAVE_GAME, ['b', 'true']);
  // The second page read the store before the game was saved; it offers the game all the same.
  await tapNode(second, MAIN_TWO_PLAYERS);
  await waitForNode(second, CONTINUE);
  await tapNode(second, CONTINUE);
  await waitForNode(second, PLAY_MENU);
  await waitForBoard(second, (b) => b[at(3, 4)] === PAWN && b[at(1, 4)] === 0);
  // Resumed once: both pages now see no saved game, and the first one's settings are still there.
  const after = await stored(second);
  assert.deepStrictEqual(after.HAVE_SAVE_GAME, ['b', 'false']);
  assert.strictEqual(after.SAVE_CHESS_BROAD[1].length, 64);
  assert.deepStrictEqual(first.errors, []);
  assert.deepStrictEqual(second.errors, []);
  await context.close();
});

test('a refused save is told on the page and kept; unknown entries are kept; lasting storage is asked for', async () => {
  const { context, page } = await openGame(PHONE, () => {
    window.persistAsked = 0;
    if (navigator.storage) navigator.storage.persist = () => { window.persistAsked++; return Promise.resolve(true); };
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('passant-store', JSON.stringify({ KEY_THEME: ['i', '3'], FUTURE_KEY: ['z', 'later'], ODD: 5 }));
    }
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (window.refuseSaves && key === 'passant-store') throw new DOMException('full', 'QuotaExceededError');
      return setItem.call(this, key, value);
    };
  });
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  assert.ok(await page.evaluate(() => window.persistAsked) >= 1, 'navigator.storage.persist() was asked');
  await saveAGame(page);
  const kept = await stored(page);
  assert.deepStrictEqual(kept.KEY_THEME, ['i', '3'], 'the readable entries are read');
  assert.deepStrictEqual(kept.FUTURE_KEY, ['z', 'later'], 'an entry of an unknown type is kept');
  assert.strictEqual(kept.ODD, 5);
  assert.deepStrictEqual(kept.HAVE_SAVE_GAME, ['b', 'true']);
  const keys = await page.evaluate(() => Object.keys(localStorage));
  assert.ok(!keys.some((k) => k.includes('damaged')), `nothing was set aside: ${keys}`);
  assert.strictEqual(await page.isVisible('#notice'), false);

  // The storage is full: resuming the game cannot be stored; the page says so, the game goes on.
  await page.evaluate(() => { window.refuseSaves = true; });
  await tapNode(page, MAIN_TWO_PLAYERS);
  await tapNode(page, CONTINUE);
  await waitForNode(page, PLAY_MENU);
  assert.strictEqual(await page.isVisible('#notice'), true, 'the refused save is shown');
  assert.match(await page.textContent('#notice'), /could not be saved/);
  await play(page, [6, 4], [4, 4]);
  await waitForBoard(page, (b) => b[at(4, 4)] === PAWN + h.T2);
  await page.waitForTimeout(900);
  await tapNode(page, PLAY_MENU);
  await waitForNode(page, MAIN_TWO_PLAYERS);
  // Kept in memory: the game is offered again in this page, and stored once storage takes it.
  await page.evaluate(() => { window.refuseSaves = false; });
  await tapNode(page, MAIN_TWO_PLAYERS);
  await tapNode(page, CONTINUE);
  await waitForNode(page, PLAY_MENU);
  await waitForBoard(page, (b) => b[at(4, 4)] === PAWN + h.T2);
  assert.strictEqual(await page.isVisible('#notice'), false, 'the notice goes once a save succeeds');
  assert.deepStrictEqual((await stored(page)).FUTURE_KEY, ['z', 'later']);
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});
