// The store's table of cases (tests/store_cases.json, shared with the desktop store's tests), run
// against the browser's store: each case makes local storage refuse a write in its own way (or
// puts two pages on it), lets the game save, and reports what it saw; the table says what each
// case must see.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const h = require('./harness.js');

const { PHONE, PAWN, openGame, waitForNode, tapNode, play, waitForBoard, at, startTwoPlayerGame, saveAGame } = h;
const { MAIN_TWO_PLAYERS, PLAY_MENU, CONTINUE } = h.buttons;
const env = h.setUp();

const table = JSON.parse(fs.readFileSync(path.join(__dirname, '..', '..', 'tests', 'store_cases.json'), 'utf8'));

const KEY = 'passant-store';
const GOOD = JSON.stringify({ KEY_THEME: ['i', '3'] });
// Not JSON: the store finds it damaged. About a megabyte, as a real store with long games can be.
const DAMAGED = '{"KEY_THEME": ["i", "3"], "SAVE_MOVES": ["s", "' + 'x'.repeat(1 << 20);

// Runs in the page before the game: seeds local storage once (a reload keeps what the game wrote)
// and lets the test make storage refuse writes as a full disk, a read-only storage or a quota
// that refuses the game's item would.
function storageControls(seed) {
  const setItem = Storage.prototype.setItem;
  window.refusing = null;
  Storage.prototype.setItem = function (key, value) {
    if (window.refusing === 'read-only') throw new DOMException('read-only', 'SecurityError');
    if (window.refusing === 'refused' && key.startsWith('passant-store')) throw new DOMException('full', 'QuotaExceededError');
    return setItem.call(this, key, value);
  };
  // Fills the storage to the last character with items of its own, as other pages of the site would.
  window.fillStorage = () => {
    let size = 1 << 20, n = 0;
    while (size >= 1) {
      try {
        setItem.call(localStorage, 'filler-' + n, 'f'.repeat(size));
        ++n;
      } catch (err) {
        size >>= 1;
      }
    }
  };
  window.freeStorage = () => Object.keys(localStorage).filter((k) => k.startsWith('filler-')).forEach((k) => localStorage.removeItem(k));
  window.fillers = () => Object.keys(localStorage).filter((k) => k.startsWith('filler-')).sort()
    .map((k) => k + ':' + localStorage.getItem(k).length).join(',');
  // A second page of the game finds the storage seeded by the first.
  if (!sessionStorage.getItem('seeded') && localStorage.length === 0) {
    sessionStorage.setItem('seeded', '1');
    setItem.call(localStorage, 'passant-store', seed.item);
    if (seed.full) window.fillStorage();
  }
}

const raw = (page) => page.evaluate((key) => localStorage.getItem(key), KEY);
const noticeShown = async (page) => {
  try {
    await page.waitForSelector('#notice', { state: 'visible', timeout: 5000 });
    return true;
  } catch (err) {
    return false;
  }
};

// Storage refuses the game's save in the way `refuse` sets up; `allow` takes that away again.
async function refusedSave(setUp) {
  const { context, page } = await openGame(PHONE, storageControls, { initArg: { item: GOOD } });
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  await page.evaluate(setUp.refuse);
  await saveAGame(page);
  const seen = { tellsPlayer: await noticeShown(page), keepsGood: (await raw(page)) === GOOD };
  // Storage takes writes again: the game that waited in memory is stored by the next save (leaving
  // the main menu for the game), and the notice goes.
  await page.evaluate(setUp.allow);
  await tapNode(page, MAIN_TWO_PLAYERS);
  await tapNode(page, CONTINUE);
  await waitForNode(page, PLAY_MENU);
  await waitForBoard(page, (b) => b[at(3, 4)] === PAWN);
  await page.waitForFunction(() => document.getElementById('notice').hidden, null, { timeout: 5000 }).catch(() => {});
  const later = JSON.parse(await raw(page));
  seen.savedLater = !(await page.isVisible('#notice')) && later.KEY_THEME[1] === '3' &&
    Array.isArray(later.SAVE_CHESS_BROAD) && later.SAVE_CHESS_BROAD[1].length === 64;
  assert.deepStrictEqual(page.errors, []);
  await context.close();
  return seen;
}

// Two pages of the game on one storage count matches: both count before either writes, then
// each writes (the second after it has heard of the first one's write), and once more.
async function twoPagesCounting() {
  const COUNT = 'TOTAL_MATCHS_PLAYED_1';
  const seed = JSON.stringify({ KEY_THEME: ['i', '3'], [COUNT]: ['i', '5'], FUTURE_KEY: ['z', 'later'] });
  const { context, page: first } = await openGame(PHONE, storageControls, { initArg: { item: seed } });
  const second = await context.newPage();
  h.recordErrors(second);
  await second.goto(env.address, { waitUntil: 'domcontentloaded' });
  await waitForNode(first, MAIN_TWO_PLAYERS, 60000);
  await waitForNode(second, MAIN_TWO_PLAYERS, 60000);
  const count = (page, n) => page.evaluate(([key, times]) => {
    for (let i = 0; i < times; ++i) window.Module.ccall('passant_debug_count', null, ['string', 'number'], [key, 1]);
  }, [COUNT, n]);
  const flush = (page) => page.evaluate(() => window.Module.ccall('passant_debug_flush', null, [], []));
  const heard = (page, text) => page.waitForFunction(([key, want]) => localStorage.getItem(key) === want, [KEY, text]);
  for (const [a, b] of [[first, second], [second, first]]) {
    await count(a, 3);
    await count(b, 2);
    await flush(a);
    await heard(b, await raw(a));
    await flush(b);
    await heard(a, await raw(b));
  }
  const stored = JSON.parse(await raw(first));
  const seen = {
    exactCount: stored[COUNT][1] === String(5 + 2 * (3 + 2)),
    keepsGood: stored.KEY_THEME[1] === '3' && stored.FUTURE_KEY[1] === 'later',
  };
  assert.deepStrictEqual(first.errors.concat(second.errors), []);
  await context.close();
  return { ...seen, stored: stored[COUNT] };
}

const runners = {
  'damaged item with storage full': async () => {
    const { context, page } = await openGame(PHONE, storageControls, { initArg: { item: DAMAGED, full: true } });
    await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
    const fillers = await page.evaluate(() => window.fillers());
    await saveAGame(page);
    const items = await page.evaluate(() => Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)]));
    const seen = {
      tellsPlayer: await noticeShown(page),
      keepsDamaged: items.some(([k, v]) => k.startsWith(KEY) && v === DAMAGED),
      keepsGood: fillers.length > 0 && (await page.evaluate(() => window.fillers())) === fillers,
    };
    assert.deepStrictEqual(page.errors, []);
    await context.close();
    return seen;
  },
  'disk full': () => refusedSave({ refuse: () => window.fillStorage(), allow: () => window.freeStorage() }),
  'read-only': () => refusedSave({ refuse: () => { window.refusing = 'read-only'; }, allow: () => { window.refusing = null; } }),
  'refused write': () => refusedSave({ refuse: () => { window.refusing = 'refused'; }, allow: () => { window.refusing = null; } }),
  'two copies': twoPagesCounting,
};

for (const c of table.cases) {
  test(`the page store, case "${c.name}"`, async () => {
    assert.ok(runners[c.name], `the page has no runner for the case "${c.name}"`);
    const seen = await runners[c.name]();
    const wanted = {};
    for (const key of Object.keys(c.expect)) wanted[key] = seen[key];
    assert.deepStrictEqual(wanted, c.expect, `${table.rule} What the page saw: ${JSON.stringify(seen)}`);
  });
}
