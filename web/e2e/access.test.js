// The accessible layer in headless Chromium: whole games played by the keyboard alone, finding
// every control by its role and name as a screen reader would, the live region's announcements in
// order, a finished game reviewed by keys, and axe-core's audit of the main menu, the setup
// screen, a game and the result page.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { startServer } = require('../serve.js');
const { chromiumPath } = require('./harness.js');

const root = path.join(__dirname, '..', '..');
const site = process.env.PASSANT_SITE || path.join(root, 'build-web', 'site');
const artifacts = process.env.PASSANT_ARTIFACTS || path.join(root, 'build-web', 'artifacts');
const axePath = require.resolve('axe-core/axe.min.js');

let server, browser, address;


before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no page in ${site}: build it with ./dev.sh web`);
  fs.mkdirSync(artifacts, { recursive: true });
  server = await startServer(site, 0);
  address = `http://127.0.0.1:${server.address().port}/`;
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  browser = await chromium.launch({ executablePath: chromiumPath(), args });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// A desktop-sized page of a fresh context, reaching nothing but the test's server.
async function openPage(options = {}) {
  // axe-core is injected as an inline script, which the site's own policy refuses.
  const context = await browser.newContext({ viewport: { width: 600, height: 800 }, bypassCSP: true, ...options });
  await context.route('**/*', (route) => {
    if (new URL(route.request().url()).hostname === '127.0.0.1') route.continue();
    else route.abort('blockedbyclient');
  });
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(address, { waitUntil: 'domcontentloaded' });
  await page.getByRole('button', { name: 'One Player' }).waitFor({ timeout: 60000 });
  return { context, page };
}

const log = (page) => page.getByRole('log', { name: 'Announcements' });
const said = (page) => log(page).locator('p').allInnerTexts();

async function waitToSay(page, text, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const texts = await said(page);
    if (texts.includes(text)) return texts;
    if (Date.now() > end) throw new Error(`"${text}" was not said; said: ${JSON.stringify(texts)}`);
    await page.waitForTimeout(50);
  }
}

// Presses a control found by role and name with the keyboard.
async function pressKey(page, role, name, key = 'Enter') {
  const control = page.getByRole(role, { name, exact: true });
  await control.focus();
  await page.keyboard.press(key);
}

// Types one line into the move box and sends it.
async function typeLine(page, line) {
  await page.getByRole('textbox', { name: 'Move or command' }).focus();
  await page.keyboard.type(line);
  await page.keyboard.press('Enter');
}

// The board square "e2, white pawn": Enter on it, as a tap.
const square = (page, label) => page.getByRole('button', { name: label, exact: true });

async function enterOn(page, label) {
  await square(page, label).focus();
  await page.keyboard.press('Enter');
}

// Waits until a move may be made (the pause after the last one is over).
async function waitForTurn(page, side) {
  await page.getByRole('grid', { name: `Board, ${side} to move` }).waitFor();
  await page.waitForTimeout(700);
}

async function audit(page, where) {
  await page.addScriptTag({ path: axePath });
  const results = await page.evaluate(async () => {
    // eslint-disable-next-line no-undef
    const r = await axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(' ')).slice(0, 5) }));
  });
  const bad = results.filter((v) => v.impact === 'serious' || v.impact === 'critical');
  assert.deepStrictEqual(bad, [], `${where}: ${JSON.stringify(bad)}`);
}

test('a two-player game by keyboard alone: Scholar\'s mate, every announcement in order', async () => {
  const { context, page } = await openPage();
  assert.match(await page.title(), /Passant: Main menu/);
  assert.strictEqual(await page.getAttribute('html', 'lang'), 'en');
  assert.ok(await page.getByRole('img', { name: /Passant game screen/ }).count());
  await audit(page, 'main menu');

  // The focus ring shows only once the keyboard is used, and a pointer hides it again.
  const ring = () => page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  await page.getByRole('button', { name: 'Two Players' }).focus();
  assert.strictEqual(await ring(), 'none', 'no ring before a key');
  await page.keyboard.press('Shift');
  assert.strictEqual(await ring(), 'solid', 'a ring once a key is pressed');
  await page.mouse.click(1, 1);
  await page.getByRole('button', { name: 'Two Players' }).focus();
  assert.strictEqual(await ring(), 'none', 'no ring after a pointer');

  await pressKey(page, 'button', 'Two Players');
  await page.getByRole('button', { name: 'Start' }).waitFor();
  assert.match(await page.title(), /Game setup/);
  await audit(page, 'setup screen');
  await pressKey(page, 'button', 'Start');

  // Tab from the board's square leads to the move box; arrows walk the squares.
  await page.getByRole('grid', { name: 'Board, White to move' }).waitFor();
  assert.match(await page.title(), /Two players/);
  await audit(page, 'a game');

  // 1. e4 by arrows from e2, 1... e5, 2. Bc4, 2... Nc6, 3. Qh5, 3... Nf6, 4. Qxf7#.
  await enterOn(page, 'e2, white pawn');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowUp');
  assert.strictEqual(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'e4, empty');
  await page.keyboard.press('Enter');
  await waitForTurn(page, 'Black');
  // A piece picked up and put down again, then Escape ends a selection.
  await enterOn(page, 'g8, black knight');
  await page.keyboard.press('Escape');
  await waitToSay(page, 'Selection cancelled');
  const moves = [['e7, black pawn', 'e5, empty', 'White'], ['f1, white bishop', 'c4, empty', 'Black'],
                 ['b8, black knight', 'c6, empty', 'White'], ['d1, white queen', 'h5, empty', 'Black'],
                 ['g8, black knight', 'f6, empty', 'White'], ['h5, white queen', 'f7, black pawn', null]];
  for (const [from, to, next] of moves) {
    await enterOn(page, from);
    await enterOn(page, to);
    if (next) await waitForTurn(page, next);
  }
  await waitToSay(page, 'Checkmate. White wins');
  assert.deepStrictEqual(await said(page), [
    'White pawn on e2 selected, moves to e3, e4',
    'White pawn from e2 to e4',
    'Black knight on g8 selected, moves to f6, h6',
    'Selection cancelled',
    'Black pawn on e7 selected, moves to e5, e6',
    'Black pawn from e7 to e5',
    'White bishop on f1 selected, moves to a6, b5, c4, d3, e2',
    'White bishop from f1 to c4',
    'Black knight on b8 selected, moves to a6, c6',
    'Black knight from b8 to c6',
    'White queen on d1 selected, moves to e2, f3, g4, h5',
    'White queen from d1 to h5',
    'Black knight on g8 selected, moves to e7, f6, h6',
    'Black knight from g8 to f6',
    'White queen on h5 selected, moves to d1, e2, e5, f3, f5, f7, g4, g5, g6, h3, h4, h6, h7',
    'White queen from h5 to f7, takes black pawn',
    'Checkmate. White wins',
  ]);

  // The result page: its replay button, the board's state in the grid's name.
  await page.getByRole('button', { name: 'Replay' }).waitFor();
  await page.getByRole('grid', { name: 'Board, game over' }).waitFor();
  assert.match(await page.title(), /game over/);
  await audit(page, 'the result page');
  await page.screenshot({ path: path.join(artifacts, 'access-result.png') });

  // The game reviewed by keys, on a square and on a step button; each position is said and the
  // squares read the position shown.
  const saysLast = async (text) => {
    const end = Date.now() + 20000;
    for (let texts = await said(page); texts[texts.length - 1] !== text; texts = await said(page)) {
      if (Date.now() > end) throw new Error(`"${text}" was not said last; said: ${JSON.stringify(texts.slice(-3))}`);
      await page.waitForTimeout(50);
    }
  };
  await pressKey(page, 'button', 'Review');
  await saysLast('Move 4: White queen from h5 to f7, takes black pawn. Checkmate');
  await page.getByRole('grid', { name: /reviewing/ }).waitFor();
  await square(page, 'f7, white queen').focus();
  await page.keyboard.press('ArrowLeft');
  await saysLast('Move 3: Black knight from g8 to f6');
  await square(page, 'f7, black pawn').waitFor();
  await page.keyboard.press('Home');
  await saysLast('Start position');
  await square(page, 'e2, white pawn').waitFor();
  await pressKey(page, 'button', 'Forward', 'ArrowRight');
  await saysLast('Move 1: White pawn from e2 to e4');
  await page.keyboard.press('End');
  await saysLast('Move 4: White queen from h5 to f7, takes black pawn. Checkmate');
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test('a game against the computer by keyboard alone, from the move box', async () => {
  const { context, page } = await openPage();
  await pressKey(page, 'button', 'One Player');
  // The setup sliders step with the arrow keys between their snapped positions.
  const time = page.getByRole('slider', { name: 'Time Limit' });
  await time.focus();
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => {
    const s = [...document.querySelectorAll('input[type=range]')].find((e) => e.getAttribute('aria-label') === 'Time Limit');
    return s && s.getAttribute('aria-valuetext') === '5 minutes';
  });
  await page.keyboard.press('ArrowLeft');
  const level = page.getByRole('slider', { name: 'Difficulty' });
  assert.strictEqual(await level.getAttribute('aria-valuetext'), 'Easy');
  await pressKey(page, 'button', 'Start');
  await page.getByRole('grid', { name: 'Board, White to move' }).waitFor();

  const type = (line) => typeLine(page, line);
  await type('c');
  await waitToSay(page, 'No time limit. White to move: you');
  await type('e2e5');
  await waitToSay(page, 'White pawn on e2 cannot move to e5');
  await type('p N');
  await waitToSay(page, 'White knights: b1, g1');

  // The person loses by Fool's mate; harmless pawn moves follow until the computer finds it.
  const candidates = ['f2f3', 'g2g4', 'a2a3', 'b2b3', 'h2h3', 'c2c3'];
  for (const move of candidates) {
    const before = (await said(page)).length;
    await type(move);
    const end = Date.now() + 30000;
    let texts;
    for (;;) {
      texts = await said(page);
      const fresh = texts.slice(before);
      if (fresh.some((t) => t.startsWith('Black ') || t.startsWith('Checkmate') || t.includes('cannot'))) break;
      if (Date.now() > end) throw new Error(`no answer to ${move}: ${JSON.stringify(fresh)}`);
      await page.waitForTimeout(50);
    }
    if (texts.some((t) => t.startsWith('Checkmate'))) break;
    await waitForTurn(page, 'White');
  }
  const texts = await waitToSay(page, 'Checkmate. Black wins. The computer won', 30000);
  const game = texts.filter((t) => /^(White|Black) (pawn|knight|bishop|rook|queen|king) from|^Checkmate/.test(t));
  assert.strictEqual(game[0], 'White pawn from f2 to f3');
  assert.strictEqual(game[game.length - 2], 'Black queen from d8 to h4');
  // Every move of the person is followed by the computer's answer.
  for (let i = 0; i + 1 < game.length; i += 2) {
    assert.match(game[i], /^White /);
    assert.match(game[i + 1], /^Black |^Checkmate/);
  }
  await type('l');
  await waitToSay(page, 'Last move: Black queen from d8 to h4');
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test('the page\'s wishes reach the game; standard notation and the promotion picker by keys', async () => {
  const { context, page } = await openPage({ reducedMotion: 'reduce', contrast: 'more' });
  // The loading logo leaves the accessibility tree once the game is up.
  const logo = page.getByRole('img', { name: 'Passant', exact: true });
  for (let i = 0; (await logo.count()) > 0; ++i) {
    assert.ok(i < 100, 'the loading logo is still offered');
    await page.waitForTimeout(50);
  }
  const state = await page.evaluate(() => window.Module.ccall('passant_debug_state', 'string', [], []));
  assert.match(state, /reducedMotion=1;highContrast=1/);

  await pressKey(page, 'button', 'Two Players');
  await pressKey(page, 'button', 'Start');
  await page.getByRole('grid', { name: 'Board, White to move' }).waitFor();
  const flat = await page.evaluate(() => window.passantDebug.nodes().some((n) => /HIGH_CONTRAST_SQUARES/.test(n.line)));
  assert.ok(flat, 'the high-contrast squares are drawn');

  // The promotion picker, switched on in the in-game settings.
  await pressKey(page, 'button', 'Settings');
  await pressKey(page, 'switch', 'Choose promotion piece');
  await pressKey(page, 'button', 'Back');
  await page.getByRole('grid', { name: 'Board, White to move' }).waitFor();

  const type = (line) => typeLine(page, line);
  await type('Nc4');
  await waitToSay(page, 'No white knight can go to c4');
  const moves = [['e4', 'Black'], ['d5', 'White'], ['exd5', 'Black'], ['e6', 'White'], ['dxe6', 'Black'],
                 ['Ke7', 'White'], ['exf7', 'Black'], ['a6', 'White']];
  for (const [move, next] of moves) {
    await type(move);
    await waitForTurn(page, next);
  }
  await type('fxg8');
  await waitToSay(page, 'Choose the promotion piece: queen on g8, rook on g7, bishop on g6 or knight on g5. Escape cancels the move');
  await page.getByRole('grid', { name: 'Board, White to move, choose the promotion piece' }).waitFor();
  await enterOn(page, 'g5, promote to knight');
  await waitToSay(page, 'White pawn from f7 to g8, takes black knight, promoted to knight');
  await waitToSay(page, 'Check');
  await page.screenshot({ path: path.join(artifacts, 'access-high-contrast.png') });
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});
