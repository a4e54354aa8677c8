// The page's server, run as its own process on a small site of odd files: every request gets an
// answer and the server answers the next one; nothing outside the site is served; slow, silent
// and idle clients cannot lock out a visitor. Every client is on 127.0.0.1.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const net = require('net');
const { spawn, execFileSync } = require('child_process');

let folder, site, child, port;
const BIG = 32 << 20;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Raw requests, so that paths such as /%00 and /../ reach the server as they are written.
function request(target, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: target, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks).toString() }));
    });
    req.on('error', reject);
    req.end();
  });
}

before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'passant-serve-'));
  fs.chmodSync(folder, 0o755);
  site = path.join(folder, 'site');
  fs.mkdirSync(site);
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>t</title>');
  fs.writeFileSync(path.join(site, 'page.js'), 'var a = 1;\n');
  fs.writeFileSync(path.join(site, 'game.0123456789.js'), 'var plain = 1;\n');
  fs.writeFileSync(path.join(site, 'game.0123456789.js.br'), 'brotli copy');
  fs.writeFileSync(path.join(site, 'game.0123456789.js.gz'), 'gzip copy');
  fs.symlinkSync(path.join(folder, 'outside.txt'), path.join(site, 'page.js.br'));
  fs.writeFileSync(path.join(site, 'unreadable.js'), 'secret');
  fs.chmodSync(path.join(site, 'unreadable.js'), 0o000);
  fs.writeFileSync(path.join(folder, 'outside.txt'), 'outside the site');
  fs.symlinkSync(path.join(folder, 'outside.txt'), path.join(site, 'out.txt'));
  fs.symlinkSync('/etc', path.join(site, 'etc'));
  fs.symlinkSync(path.join(site, 'nothing-here'), path.join(site, 'broken.png'));
  fs.symlinkSync('page.js', path.join(site, 'alias.js'));
  fs.mkdirSync(path.join(site, 'folder.js'));
  execFileSync('mkfifo', [path.join(site, 'pipe.js')]);
  // More than the socket buffers of both ends hold, so that a reader that stops holds the answer.
  fs.writeFileSync(path.join(site, 'big.0123456789.wasm'), Buffer.alloc(BIG));

  ({ child, port } = await serve());
});

// serve.js as its own process on the site, with PASSANT_SERVE_LIMITS `limits` and at most
// `files` open files (as a web server's account has) when given.
async function serve(limits, files) {
  // As root every file is readable; the server then runs as nobody, as a web server would.
  const env = { ...process.env, PORT: '0' };
  if (limits) env.PASSANT_SERVE_LIMITS = JSON.stringify(limits);
  const options = { env, stdio: ['ignore', 'pipe', 'inherit'] };
  if (process.getuid && process.getuid() === 0) Object.assign(options, { uid: 65534, gid: 65534 });
  const script = path.join(__dirname, '..', 'serve.js');
  const server = files
    ? spawn('/bin/sh', ['-c', `ulimit -n ${files} && exec "$0" "$1" "$2"`, process.execPath, script, site], options)
    : spawn(process.execPath, [script, site], options);
  const at = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /127\.0\.0\.1:(\d+)/.exec(out);
      if (m) resolve(Number(m[1]));
    });
    server.on('exit', (code) => reject(new Error(`serve.js exited with ${code}: ${out}`)));
  });
  return { child: server, port: at };
}

after(() => {
  if (child) child.kill();
  if (folder) {
    fs.chmodSync(path.join(site, 'unreadable.js'), 0o644);
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('bad requests get an error status and the server answers the next one', async () => {
  const cases = [
    ['/%00', 400],
    ['/index.html%00.png', 400],
    ['/%E0%A4%A', 400],
    ['/unreadable.js', 403],
    ['/broken.png', 404],
    ['/pipe.js', 404],
    ['/folder.js', 404],
    ['/out.txt', 403],
    ['/etc/passwd', 403],
    ['/../outside.txt', 404],  // the URL parser takes a ".." away: this asks for /outside.txt
    ['/%2e%2e/outside.txt', 404],
    ['/..%2foutside.txt', 403],
    ['/missing.js', 404],
  ];
  for (const [target, status] of cases) {
    const answer = await request(target);
    assert.strictEqual(answer.status, status, target);
    assert.notStrictEqual(answer.body, 'outside the site', target);
    assert.strictEqual(answer.headers['x-content-type-options'], 'nosniff', target);
    const next = await request('/');
    assert.strictEqual(next.status, 200, `the server still answers after ${target}`);
  }
  assert.strictEqual((await request('/', {}, 'POST')).status, 405);
  assert.strictEqual(child.exitCode, null, 'the server is still running');
});

test('a link inside the site is served; files carry the security headers and validators', async () => {
  const alias = await request('/alias.js');
  assert.strictEqual(alias.status, 200);
  assert.strictEqual(alias.body, 'var a = 1;\n');
  const page = await request('/');
  assert.strictEqual(page.headers['content-type'], 'text/html; charset=utf-8');
  assert.match(page.headers['content-security-policy'], /default-src 'none'/);
  assert.match(page.headers['content-security-policy'], /script-src 'self' 'wasm-unsafe-eval'/);
  assert.strictEqual(page.headers['referrer-policy'], 'no-referrer');
  assert.ok(page.headers.etag, 'an ETag');
  assert.strictEqual(new Date(page.headers['last-modified']).getTime(),
                     Math.floor(fs.statSync(path.join(site, 'index.html')).mtimeMs / 1000) * 1000);
});

test('a conditional request for an unchanged file gets 304 and no body; a changed file comes whole', async () => {
  const first = await request('/page.js');
  const tag = first.headers.etag;
  const cases = [
    [{ 'If-None-Match': tag }, 304],
    [{ 'If-None-Match': `"other", ${tag}` }, 304],
    [{ 'If-None-Match': '"other"' }, 200],
    [{ 'If-Modified-Since': first.headers['last-modified'] }, 304],
    [{ 'If-Modified-Since': new Date(Date.parse(first.headers['last-modified']) - 1000).toUTCString() }, 200],
    // If-None-Match decides when both are sent.
    [{ 'If-None-Match': '"other"', 'If-Modified-Since': first.headers['last-modified'] }, 200],
    [{ 'If-Modified-Since': 'not a date' }, 200],
  ];
  for (const [headers, status] of cases) {
    const answer = await request('/page.js', headers);
    assert.strictEqual(answer.status, status, JSON.stringify(headers));
    assert.strictEqual(answer.body, status === 304 ? '' : 'var a = 1;\n');
    assert.strictEqual(answer.headers.etag, tag);
  }
  fs.writeFileSync(path.join(site, 'page.js'), 'var a = 22;\n');
  const later = new Date(Date.now() + 5000);
  fs.utimesSync(path.join(site, 'page.js'), later, later);
  const changed = await request('/page.js', { 'If-None-Match': tag, 'If-Modified-Since': first.headers['last-modified'] });
  assert.strictEqual(changed.status, 200);
  assert.strictEqual(changed.body, 'var a = 22;\n');
  assert.notStrictEqual(changed.headers.etag, tag);
});

test('a compressed copy goes to a browser that takes its encoding; a hashed name may be kept', async () => {
  const cases = [
    ['gzip, deflate, br', 'brotli copy', 'br'],
    ['br;q=0, gzip', 'gzip copy', 'gzip'],
    ['identity', 'var plain = 1;\n', undefined],
    [undefined, 'var plain = 1;\n', undefined],
  ];
  const tags = new Set();
  for (const [accept, body, encoding] of cases) {
    const r = await request('/game.0123456789.js', accept ? { 'Accept-Encoding': accept } : {});
    assert.strictEqual(r.status, 200, accept);
    assert.strictEqual(r.body, body, accept);
    assert.strictEqual(r.headers['content-encoding'], encoding, accept);
    assert.strictEqual(r.headers['content-type'], 'text/javascript; charset=utf-8');
    assert.strictEqual(r.headers.vary, 'Accept-Encoding');
    assert.match(r.headers['cache-control'], /immutable/);
    tags.add(r.headers.etag);
    const again = await request('/game.0123456789.js', { 'Accept-Encoding': accept || '', 'If-None-Match': r.headers.etag });
    assert.strictEqual(again.status, 304, accept);
  }
  assert.strictEqual(tags.size, 3, 'each copy has its own validator');
  // A copy that is a link is not followed; the file itself is sent, and may not be kept.
  const page = await request('/page.js', { 'Accept-Encoding': 'br' });
  assert.match(page.body, /^var a = /);
  assert.strictEqual(page.headers['content-encoding'], undefined);
  assert.strictEqual(page.headers['cache-control'], 'no-cache');
});

// A GET to the server at `at` that gives up after `ms`: { status } or { error }.
function visit(at, ms) {
  return new Promise((resolve) => {
    const req = http.get({ host: '127.0.0.1', port: at, path: '/', agent: false }, (res) => {
      res.resume();
      res.on('end', () => resolve({ status: res.statusCode }));
    });
    req.setTimeout(ms, () => req.destroy(new Error(`no answer within ${ms} ms`)));
    req.on('error', (err) => resolve({ error: err.message }));
  });
}

// A socket to the server that does `then` once connected; `ended` is set when the server ends it.
function client(at, then) {
  const socket = net.connect(at, '127.0.0.1');
  socket.ended = false;
  socket.received = 0;
  socket.on('connect', () => then && then(socket));
  socket.on('data', (d) => { socket.received += d.length; });
  socket.on('error', () => {});
  socket.on('close', () => { socket.ended = true; });
  return socket;
}

async function idleClients(at, count) {
  const sockets = [];
  for (let i = 0; i < count; i += 100) {
    const batch = [];
    for (let k = i; k < Math.min(count, i + 100); ++k) {
      const s = client(at);
      batch.push(new Promise((resolve) => { s.once('connect', resolve); s.once('close', resolve); }));
      sockets.push(s);
    }
    await Promise.all(batch);
  }
  return sockets;
}

test('idle connections past the cap do not lock out a visitor', async () => {
  // As many idle sockets as this process may open (3,000 at most; PASSANT_IDLE_CONNECTIONS for
  // more), against a server that could hold only half of them and keeps a quarter.
  const own = Number(execFileSync('/bin/sh', ['-c', 'ulimit -n']).toString()) || 1e6;
  const count = Math.min(Number(process.env.PASSANT_IDLE_CONNECTIONS || 3000), own - 200);
  const files = Math.floor(count / 2), cap = Math.floor(count / 4);
  const server = await serve({ connections: cap, headSeconds: 60, idleSeconds: 60 }, files);
  let sockets = [];
  try {
    sockets = await idleClients(server.port, count);
    const answer = await visit(server.port, 5000);
    assert.deepStrictEqual(answer, { status: 200 }, `a visitor after ${count} idle connections`);
    const open = sockets.filter((s) => !s.ended).length;
    assert.ok(open <= cap, `${open} idle connections still open, more than the cap of ${cap}`);
    assert.strictEqual(server.child.exitCode, null, 'the server is still running');
  } finally {
    sockets.forEach((s) => s.destroy());
    server.child.kill();
  }
});

test('a silent client, one that sends its request a byte at a time and a reader that stopped are cut off', async () => {
  const server = await serve({ headSeconds: 1, requestSeconds: 2, idleSeconds: 2 });
  const head = 'GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: ' + 'a'.repeat(1000);
  let sent = 0;
  const clients = {
    silent: client(server.port),
    trickling: client(server.port, (s) => {
      s.timer = setInterval(() => { if (!s.ended) s.write(head[sent++ % head.length]); }, 100);
    }),
    'stopped reader': client(server.port, (s) => {
      s.write('GET /big.0123456789.wasm HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n');
      s.once('data', () => s.pause());
    }),
  };
  try {
    await sleep(4500);
    assert.deepStrictEqual(await visit(server.port, 5000), { status: 200 }, 'a visitor meanwhile');
    // The reader reads again: it gets the rest only if the server waited for it.
    const reader = clients['stopped reader'];
    reader.resume();
    await Promise.race([new Promise((resolve) => reader.once('close', resolve)), sleep(5000)]);
    const cut = Object.keys(clients).filter((name) => clients[name].ended && clients[name].received < BIG);
    assert.deepStrictEqual(cut, Object.keys(clients), `received: ${reader.received} of ${BIG} bytes`);
  } finally {
    Object.values(clients).forEach((s) => { clearInterval(s.timer); s.destroy(); });
    server.child.kill();
  }
});
