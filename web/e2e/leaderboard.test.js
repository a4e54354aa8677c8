// The page as a client of a real leaderboard service (passant-server, started here on 127.0.0.1
// with a SQLite file of its own; the page's config names it): a game played to mate at "Easy"
// by taps is counted and the leaderboard shows the player ranked with the score; a game that
// ends while the service is down waits in the page's store, and once the service is back and the
// page reloads it is counted once.
'use strict';

const { test, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const h = require('./harness.js');

const { PHONE, openGame, waitForNode, tapNode, play, board, shot } = h;
const { MAIN_ONE_PLAYER, SETUP_START, PLAY_MENU } = h.buttons;
const MAIN_LEADERBOARD = h.button(30);
const env = h.setUp();

const root = path.join(__dirname, '..', '..');

// The person's moves (white) of a mate against "Easy", and of the fool's mate it gives.
const WIN = 'b1c3 g1f3 e2e4 c3e4 e4c5 f1d3 c5b3 e1f1 f3e5 f1f2 d3g6 e5f7 f7h8 b3d4 d1h5 h5d5 d5d8 ' +
  'g6d3 d4b5 b5d6 d3b5 d8c7 c7b7';
const LOSS = 'f2f3 g2g4 a2a3 a3a4';

function serverPath() {
  const candidates = [process.env.PASSANT_SERVER,
    path.join(root, 'build-test', 'bin', 'passant-server'),
    path.join(root, 'build', 'bin', 'passant-server')];
  return candidates.find((p) => p && fs.existsSync(p));
}

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'passant-leaderboard-page-'));
after(() => fs.rmSync(folder, { recursive: true, force: true }));

// passant-server on 127.0.0.1 (a free port, or `port`), the page's origin allowed; resolves to
// { process, port, log } once its first line says where it listens.
function startService(origin, port = 0) {
  return new Promise((resolve, reject) => {
    const log = [];
    const child = spawn(serverPath(), ['--address', '127.0.0.1', '--port', String(port),
      '--database', path.join(folder, 'leaderboard.sqlite'), '--min-games', '1',
      '--allowed-origin', origin], { stdio: ['ignore', 'pipe', 'pipe'] });
    const timer = setTimeout(() => { child.kill('SIGKILL'); reject(new Error('the service did not start')); }, 30000);
    child.stderr.on('data', (d) => log.push(d.toString()));
    child.stdout.once('data', (d) => {
      clearTimeout(timer);
      const m = /127\.0\.0\.1:(\d+)/.exec(d.toString());
      if (!m) reject(new Error(`no address in ${d}`));
      else resolve({ process: child, port: Number(m[1]), log });
    });
    child.once('error', reject);
  });
}

function stopService(service) {
  return new Promise((resolve) => {
    if (service.process.exitCode !== null) { resolve(); return; }
    service.process.once('exit', resolve);
    service.process.kill('SIGTERM');
  });
}

// Waits until `check` holds, bounded.
async function until(check, what, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out: ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const logged = (service, pattern) => () => pattern.test(service.log.join(''));
const occurrences = (service, pattern) => (service.log.join('').match(pattern) || []).length;

const square = (name) => [name.charCodeAt(1) - 49, name.charCodeAt(0) - 97];

// Plays the person's moves, each after the computer has answered the one before (the last one
// ends the game).
async function playMoves(page, moves) {
  const list = moves.split(' ');
  for (let i = 0; i < list.length; ++i) {
    const move = list[i];
    await until(async () => (await page.evaluate(() => window.passantDebug.state())).turn === 0, `the person to move before ${move}`);
    const before = (await board(page)).join(',');
    // The board takes taps again once the computer's piece has landed: tapped again until then.
    let mine = null;
    for (let tries = 0; !mine && tries < 10; ++tries) {
      await play(page, square(move.slice(0, 2)), square(move.slice(2, 4)));
      mine = await until(async () => {
        const now = (await board(page)).join(',');
        return now !== before && now;
      }, `${move} played`, 1500).catch(() => null);
    }
    assert.ok(mine, `${move} played`);
    if (i + 1 < list.length) {
      await until(async () => (await board(page)).join(',') !== mine, `the answer to ${move}`);
      // The answer's piece slides before the board takes taps again.
      await page.waitForTimeout(800);
    }
  }
}

// The page's own config names the service, and its policy lets the page reach it.
function configured(address) {
  return async (route, url) => {
    if (url.pathname !== '/' && url.pathname !== '/index.html') return false;
    const response = await route.fetch();
    const html = (await response.text()).replace('name="passant-leaderboard" content=""',
      `name="passant-leaderboard" content="${address}"`);
    const headers = { ...response.headers() };
    headers['content-security-policy'] = headers['content-security-policy'].replace("connect-src 'self'", `connect-src 'self' ${address}`);
    delete headers['content-length'];
    delete headers['content-encoding'];
    await route.fulfill({ status: response.status(), headers, body: html });
    return true;
  };
}

async function newGameAtEasy(page) {
  await tapNode(page, MAIN_ONE_PLAYER);
  await tapNode(page, SETUP_START);
  await waitForNode(page, PLAY_MENU);
}

test('a mate at Easy is ranked; a game ended offline waits and is counted once after a reload', { skip: !serverPath() && 'no passant-server built' }, async () => {
  const origin = env.address.replace(/\/$/, '');
  let service = await startService(origin);
  const address = `http://127.0.0.1:${service.port}`;
  const { context, page } = await openGame(PHONE, null, { serve: configured(address), context: { serviceWorkers: 'block', permissions: ['local-network-access'] } });
  const said = [];
  page.on('console', (m) => said.push(m.text()));
  try {
    await waitForNode(page, MAIN_ONE_PLAYER, 60000);

    // A won game: its session opens as it starts, its record is counted as it ends.
    await newGameAtEasy(page);
    await until(logged(service, /POST \/v1\/games 201/), 'a ranked session', 30000);
    await playMoves(page, WIN);
    await until(logged(service, /POST \/v1\/games\/[^ ]+\/record 200/), 'the record counted', 30000);

    // The leaderboard button shows the player first at "Easy" with the score 10000, as the
    // accessible layer reads it too.
    await tapNode(page, PLAY_MENU);
    await tapNode(page, MAIN_LEADERBOARD);
    const easy = page.getByRole('button', { name: /^Easy\. You: rank 1, score 10000\. 1\. .+, score 10000, played 1\.$/ });
    await easy.waitFor({ state: 'attached', timeout: 30000 });
    await page.getByRole('button', { name: /^Updated / }).waitFor({ state: 'attached' });
    await shot(page, 'phone-leaderboard.png');
    await page.getByRole('button', { name: 'Close' }).waitFor({ state: 'attached' });
    await page.keyboard.press('Escape');
    await until(async () => (await page.getByRole('button', { name: 'Close' }).count()) === 0, 'the panel closed by Escape');

    // A game whose service goes away before it ends: its record waits in the page's store.
    await newGameAtEasy(page);
    await until(() => occurrences(service, /POST \/v1\/games 201/g) === 2, 'a second ranked session');
    await stopService(service);
    await playMoves(page, LOSS);
    const waiting = () => page.evaluate(() => {
      const stored = JSON.parse(localStorage.getItem('passant-store') || '{}');
      return Object.keys(stored).filter((k) => k.startsWith('LEADERBOARD_RECORD_') && JSON.stringify(stored[k]).includes('0-1'));
    });
    await until(async () => (await waiting()).length === 1, 'the record kept in the store');

    // The service comes back on its address; the page, loaded again, sends the record.
    service = await startService(origin, service.port);
    await page.reload({ waitUntil: 'domcontentloaded' });
    await waitForNode(page, MAIN_ONE_PLAYER, 60000);
    await until(logged(service, /POST \/v1\/games\/[^ ]+\/record 200/), 'the kept record counted', 30000);
    await until(async () => (await waiting()).length === 0, 'the store emptied');
    await tapNode(page, MAIN_LEADERBOARD);
    await page.getByRole('button', { name: /^Easy\. You: rank 1, score 5000\. 1\. .+, score 5000, played 2\.$/ })
      .waitFor({ state: 'attached', timeout: 30000 });
    // Counted once: one record accepted since the service came back, none refused.
    assert.strictEqual(occurrences(service, /POST \/v1\/games\/[^ ]+\/record 200/g), 1, service.log.join(''));
    assert.deepStrictEqual(page.errors.filter((e) => !/Failed to fetch|ERR_CONNECTION_REFUSED|net::/.test(e)), []);
  } catch (err) {
    err.message += `\nthe page said:\n${said.slice(-30).join('\n')}\nthe service logged:\n${service.log.join('')}`;
    throw err;
  } finally {
    await context.close();
    await stopService(service);
  }
});
