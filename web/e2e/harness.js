// What the end-to-end tests share: the page's own server, headless Chromium, a fresh phone or
// tablet context that reaches nothing but that server, and taps on design points and nodes.
// PASSANT_SITE: the built page (build-web/site); PASSANT_ARTIFACTS: where screenshots go.
'use strict';

const { before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { startServer } = require('../serve.js');

const root = path.join(__dirname, '..', '..');
const site = process.env.PASSANT_SITE || path.join(root, 'build-web', 'site');
const artifacts = process.env.PASSANT_ARTIFACTS || path.join(root, 'build-web', 'artifacts');

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 };
const TABLET = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2 };

// Piece codes of the game state: team 1 plus 20 is team 2.
const PAWN = 1, KNIGHT = 3;
const T2 = 20;

const env = { server: null, browser: null, address: null };

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name]).toString().trim();
    } catch (err) { /* next */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

// Starts the server and the browser before the file's tests and stops them after.
function setUp() {
  before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'index.html')), `no page in ${site}: build it with ./dev.sh web`);
    fs.mkdirSync(artifacts, { recursive: true });
    env.server = await startServer(site, 0);
    env.address = `http://127.0.0.1:${env.server.address().port}/`;
    const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
    env.browser = await chromium.launch({ executablePath: chromiumPath(), args: args.concat(['--autoplay-policy=user-gesture-required']) });
  });
  after(async () => {
    if (env.browser) await env.browser.close();
    if (env.server) env.server.close();
  });
  return env;
}

// Nothing leaves this machine: only the page's own server is reached (a link the game opens is
// seen as a new page, its load is refused). `serve` may answer a request of the page itself.
async function guard(context, serve) {
  context.refused = [];
  await context.route('**/*', async (route) => {
    const url = new URL(route.request().url());
    if (url.hostname !== '127.0.0.1') {
      context.refused.push(url.href);
      await route.abort('blockedbyclient');
    } else if (!(serve && (await serve(route, url)))) {
      await route.continue();
    }
  });
}

function recordErrors(page) {
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(e.message));
}

// A page of a fresh context (empty local storage) that records console errors; the init script
// runs in every page of it before the page's own scripts (given `options.initArg`).
async function openGame(device, initScript, options = {}) {
  const context = await env.browser.newContext({ ...device, hasTouch: true, isMobile: true, ...(options.context || {}) });
  if (initScript) await context.addInitScript(initScript, options.initArg);
  await guard(context, options.serve);
  const page = await context.newPage();
  recordErrors(page);
  if (options.beforeGoto) await options.beforeGoto(page, context);
  await page.goto(env.address, { waitUntil: 'domcontentloaded' });
  return { context, page };
}

async function settled(page) {
  await page.waitForFunction(() => window.passantDebug && window.Module.calledRun && window.passantDebug.ready(),
                             null, { timeout: 60000 });
}

// The first visible node whose tree dump line matches.
async function findNode(page, pattern) {
  const nodes = await page.evaluate(() => window.passantDebug.nodes());
  return nodes.find((n) => pattern.test(n.line)) || null;
}

async function waitForNode(page, pattern, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    if (await page.evaluate(() => !!(window.Module && window.Module.calledRun))) {
      const node = await findNode(page, pattern);
      if (node) return node;
    }
    if (Date.now() > end) throw new Error(`no node matching ${pattern}`);
    await page.waitForTimeout(100);
  }
}

async function tapDesign(page, x, y) {
  const p = await page.evaluate(([dx, dy]) => window.passantDebug.toPage(dx, dy), [x, y]);
  await page.touchscreen.tap(p.x, p.y);
}

async function tapNode(page, pattern) {
  const node = await waitForNode(page, pattern);
  await tapDesign(page, node.x, node.y);
}

const button = (tag) => new RegExp(`^Button name="[^"]*" tag=${tag} `);
const buttons = {
  MAIN_TWO_PLAYERS: button(24),
  MAIN_ONE_PLAYER: button(23),
  SETUP_START: button(4),
  PLAY_MENU: button(2),
  CONTINUE: button(26),
  MAIN_MORE_GAMES: button(25),
  MAIN_SHARE: button(29),
  REPLAY: button(28),
};

async function board(page) {
  return (await page.evaluate(() => window.passantDebug.state())).board;
}

async function play(page, from, to) {
  const a = await page.evaluate(([r, c]) => window.passantDebug.square(r, c), from);
  await tapDesign(page, a.x, a.y);
  await page.waitForTimeout(200);
  const b = await page.evaluate(([r, c]) => window.passantDebug.square(r, c), to);
  await tapDesign(page, b.x, b.y);
}

async function waitForBoard(page, check, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const squares = await board(page);
    if (squares.length === 64 && check(squares)) return squares;
    if (Date.now() > end) throw new Error(`the board did not change as expected: ${squares.join(',')}`);
    await page.waitForTimeout(100);
  }
}

const at = (row, column) => row * 8 + column;

async function shot(page, name) {
  await settled(page);
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(artifacts, name) });
}

async function startTwoPlayerGame(page) {
  await tapNode(page, buttons.MAIN_TWO_PLAYERS);
  await tapNode(page, buttons.SETUP_START);
  await waitForNode(page, buttons.PLAY_MENU);
  return waitForBoard(page, (b) => b[at(1, 4)] === PAWN);
}

// A two-player game with the pawn on E4, left through the menu button: saved when leaving.
async function saveAGame(page) {
  await startTwoPlayerGame(page);
  await play(page, [1, 4], [3, 4]);
  await waitForBoard(page, (b) => b[at(3, 4)] === PAWN);
  await page.waitForTimeout(900);
  await tapNode(page, buttons.PLAY_MENU);
  await waitForNode(page, buttons.MAIN_TWO_PLAYERS);
}

module.exports = {
  env, setUp, chromium, chromiumPath, artifacts, site, PHONE, TABLET, PAWN, KNIGHT, T2, guard, recordErrors, openGame, settled,
  findNode, waitForNode, tapDesign, tapNode, button, buttons, board, play, waitForBoard, at, shot,
  startTwoPlayerGame, saveAGame,
};
