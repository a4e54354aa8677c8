// Any shape of screen: a phone held sideways shows a prompt over the dimmed game; turned
// upright, or with a toolbar shown or hidden, the menus and a game are laid out for the new shape
// and fill it; a desktop window shows the portrait game whole and centred. Screenshots of each
// shape are among the artifacts.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const h = require('./harness.js');

const { openGame, waitForNode, tapNode, shot } = h;
const { MAIN_TWO_PLAYERS, SETUP_START } = h.buttons;
h.setUp();

const LANDSCAPE_PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 };

async function settleShape(page, width, height) {
  await page.setViewportSize({ width, height });
  // The page waits for the size to stay before it lays the screen out again.
  await page.waitForTimeout(900);
  await h.settled(page);
}

const gameBox = (page) => page.evaluate(() => window.passantDebug.gameBox());

function fills(box, width, height) {
  return Math.abs(box.left) < 1 && Math.abs(box.top) < 1 && Math.abs(box.width - width) < 1.5 &&
    Math.abs(box.height - height) < 1.5;
}

// A game waits for a quiet moment (no move sliding) to be laid out again.
async function gameFills(page, width, height) {
  let box;
  for (let tries = 0; tries < 40; ++tries) {
    box = await gameBox(page);
    if (fills(box, width, height)) return;
    await page.waitForTimeout(100);
  }
  assert.fail(`the game fills ${width} x ${height}: ${JSON.stringify(box)}`);
}

test('a phone opened sideways asks to be turned; upright, and with a toolbar shown or hidden, the menus and a game fill the screen', async () => {
  const { context, page } = await openGame(LANDSCAPE_PHONE);
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  assert.ok(await page.isVisible('#turn'), 'the prompt to turn the phone');
  await shot(page, 'phone-landscape-prompt.png');

  await settleShape(page, 390, 844);
  assert.ok(await page.isHidden('#turn'));
  let box = await gameBox(page);
  assert.ok(fills(box, 390, 844), `turned upright, the menu fills the screen: ${JSON.stringify(box)}`);
  await shot(page, 'phone-turned-portrait.png');

  // A toolbar takes 56 pixels, then goes again.
  await settleShape(page, 390, 788);
  box = await gameBox(page);
  assert.ok(fills(box, 390, 788), `with the toolbar: ${JSON.stringify(box)}`);
  await shot(page, 'phone-toolbar-shown.png');
  await settleShape(page, 390, 844);
  box = await gameBox(page);
  assert.ok(fills(box, 390, 844), `without it: ${JSON.stringify(box)}`);

  // The setup screen is laid out again too, and the menus still answer taps.
  await tapNode(page, MAIN_TWO_PLAYERS);
  await waitForNode(page, SETUP_START);
  await settleShape(page, 390, 788);
  assert.ok(fills(await gameBox(page), 390, 788));
  await tapNode(page, SETUP_START);
  await waitForNode(page, h.buttons.PLAY_MENU);
  // A game is laid out again too, where it stands: with the toolbar gone, with it back, and
  // after a turn to landscape and back upright.
  await h.play(page, [1, 4], [3, 4]);
  await h.waitForBoard(page, (b) => b[h.at(3, 4)] === h.PAWN);
  await settleShape(page, 390, 844);
  await gameFills(page, 390, 844);
  await shot(page, 'phone-game-toolbar-hidden.png');
  await settleShape(page, 390, 788);
  await gameFills(page, 390, 788);
  await shot(page, 'phone-game-toolbar-shown.png');
  await settleShape(page, 844, 390);
  assert.ok(await page.isVisible('#turn'), 'the prompt to turn the phone over the game');
  await settleShape(page, 390, 844);
  assert.ok(await page.isHidden('#turn'));
  await gameFills(page, 390, 844);
  await shot(page, 'phone-game-turned-portrait.png');
  assert.strictEqual((await h.board(page))[h.at(3, 4)], h.PAWN, 'the same game');
  await h.play(page, [6, 4], [4, 4]);
  await h.waitForBoard(page, (b) => b[h.at(4, 4)] === h.PAWN + h.T2);
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test('a desktop window shows the portrait game whole and centred, the pixels capped', async () => {
  const context = await h.env.browser.newContext({ viewport: { width: 1600, height: 900 }, deviceScaleFactor: 2 });
  await h.guard(context);
  const page = await context.newPage();
  h.recordErrors(page);
  await page.goto(h.env.address, { waitUntil: 'domcontentloaded' });
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  assert.ok(await page.isHidden('#turn'), 'no prompt on a desktop');
  const box = await gameBox(page);
  assert.ok(Math.abs(box.height - 900) < 1.5 && Math.abs(box.left * 2 + box.width - 1600) < 1.5,
            `whole and centred: ${JSON.stringify(box)}`);
  const backing = await page.evaluate(() => document.getElementById('canvas').width * document.getElementById('canvas').height);
  assert.ok(backing <= 4e6, `at most 4 million pixels: ${backing}`);
  await shot(page, 'desktop-window.png');
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});
