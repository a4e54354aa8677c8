// The page's server, run as its own process on a small site of odd files: every request gets an
// answer and the server answers the next one; nothing outside the site is served.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const { spawn, execFileSync } = require('child_process');

let folder, site, child, port;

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

  // As root every file is readable; the server then runs as nobody, as a web server would.
  const options = { env: { ...process.env, PORT: '0' }, stdio: ['ignore', 'pipe', 'inherit'] };
  if (process.getuid && process.getuid() === 0) Object.assign(options, { uid: 65534, gid: 65534 });
  child = spawn(process.execPath, [path.join(__dirname, '..', 'serve.js'), site], options);
  port = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /127\.0\.0\.1:(\d+)/.exec(out);
      if (m) resolve(Number(m[1]));
    });
    child.on('exit', (code) => reject(new Error(`serve.js exited with ${code}: ${out}`)));
  });
});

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
