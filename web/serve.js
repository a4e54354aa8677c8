// Serves the built page (build-web/site, or the folder given) on 127.0.0.1 at a free port
// (or $PORT) and prints its address. Static files only; nothing outside the folder is served,
// also not through a symbolic link. A request that fails gets an error status; the server goes on.
// A file with a .br or .gz copy beside it is sent compressed to a browser that takes that
// encoding; a file whose name carries its contents' hash may be kept by the browser for ever.
// Slow and silent clients cannot hold it: the request head and the request have deadlines, a
// connection with nothing sent either way is closed, and past a cap of open connections a new
// one takes the place of the oldest idle one.
'use strict';

const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webp': 'image/webp',
  '.webmanifest': 'application/manifest+json',
};

// The page loads only its own files; WebAssembly needs 'wasm-unsafe-eval' to compile.
const CONTENT_SECURITY_POLICY = [
  "default-src 'none'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "connect-src 'self'",
  "img-src 'self' data: blob:",
  "style-src 'self'",
  "manifest-src 'self'",
  "base-uri 'none'",
  "form-action 'none'",
  "frame-ancestors 'none'",
].join('; ');

const SECURITY_HEADERS = {
  'X-Content-Type-Options': 'nosniff',
  'Content-Security-Policy': CONTENT_SECURITY_POLICY,
  'Referrer-Policy': 'no-referrer',
};

function sendStatus(response, status, extra) {
  if (response.headersSent) {
    response.destroy();
    return;
  }
  const text = http.STATUS_CODES[status] || 'error';
  response.writeHead(status, {
    ...SECURITY_HEADERS,
    'Content-Type': 'text/plain; charset=utf-8',
    'Content-Length': Buffer.byteLength(text),
    ...extra,
  });
  response.end(text);
}

function statusOf(err) {
  if (err && (err.code === 'ENOENT' || err.code === 'ENOTDIR' || err.code === 'ELOOP')) return 404;
  if (err && err.code === 'EACCES') return 403;
  return 500;
}

function inside(base, file) {
  return file === base || file.startsWith(base + path.sep);
}

// A strong validator of what the file is now: its size and modification time.
function entityTag(stat) {
  return `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
}

// True when the browser's copy is the file as it is now (RFC 9110: If-None-Match wins).
function unchanged(request, tag, stat) {
  const match = request.headers['if-none-match'];
  if (match !== undefined) {
    return match.split(',').some((t) => {
      const s = t.trim();
      return s === '*' || s === tag || s === 'W/' + tag;
    });
  }
  const since = Date.parse(request.headers['if-modified-since'] || '');
  return !Number.isNaN(since) && Math.floor(stat.mtimeMs / 1000) * 1000 <= since;
}

// name.<hash>.ext, as web/pack-site.js names them.
const HASHED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

// The copies to try, best first: [suffix, encoding], ending with the file itself.
function encodings(request) {
  const taken = new Set();
  for (const part of String(request.headers['accept-encoding'] || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && (!q || Number(q.substring(2)) > 0)) taken.add(name);
  }
  const out = [];
  if (taken.has('br')) out.push(['.br', 'br']);
  if (taken.has('gzip')) out.push(['.gz', 'gzip']);
  out.push(['', null]);
  return out;
}

// Non-blocking, so that a FIFO cannot hold the open; no link is followed after the check.
const OPEN_FLAGS = fs.constants.O_RDONLY | fs.constants.O_NONBLOCK | fs.constants.O_NOFOLLOW;

function sendFile(request, response, file) {
  const candidates = encodings(request);
  const attempt = () => {
    const [suffix, encoding] = candidates.shift();
    // A compressed copy that is missing or not a plain file: the next one.
    const next = (err) => (encoding ? attempt() : sendStatus(response, err ? statusOf(err) : 404));
    fs.open(file + suffix, OPEN_FLAGS, (err, fd) => {
      if (err) {
        next(err);
        return;
      }
      const close = () => fs.close(fd, () => {});
      fs.fstat(fd, (err, stat) => {
        if (err || !stat.isFile()) {
          close();
          next(err);
          return;
        }
        send(fd, close, stat, encoding);
      });
    });
  };
  const send = (fd, close, stat, encoding) => {
    const tag = encoding ? entityTag(stat).replace(/"$/, `-${encoding}"`) : entityTag(stat);
    const headers = {
      ...SECURITY_HEADERS,
      'Cache-Control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      Vary: 'Accept-Encoding',
      ETag: tag,
      'Last-Modified': stat.mtime.toUTCString(),
    };
    if (unchanged(request, tag, stat)) {
      close();
      response.writeHead(304, headers).end();
      return;
    }
    if (encoding) headers['Content-Encoding'] = encoding;
    response.writeHead(200, {
      ...headers,
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': stat.size,
    });
    if (request.method === 'HEAD') {
      close();
      response.end();
      return;
    }
    const stream = fs.createReadStream(null, { fd, autoClose: true });
    stream.on('error', () => response.destroy());
    response.on('close', () => stream.destroy());
    stream.pipe(response);
  };
  attempt();
}

function handle(base, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    sendStatus(response, 405, { Allow: 'GET, HEAD' });
    return;
  }
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch (err) {
    sendStatus(response, 400);
    return;
  }
  if (pathname.includes('\0')) {
    sendStatus(response, 400);
    return;
  }
  const file = path.resolve(base, '.' + (pathname.endsWith('/') ? pathname + 'index.html' : pathname));
  if (!inside(base, file)) {
    sendStatus(response, 403);
    return;
  }
  // A link is followed only when it stays in the site folder.
  fs.realpath(file, (err, real) => {
    if (err) {
      sendStatus(response, statusOf(err));
    } else if (!inside(base, real)) {
      sendStatus(response, 403);
    } else {
      sendFile(request, response, real);
    }
  });
}

// What one client may hold of the server. A phone on a slow network still gets the largest
// picture (1.4 MB) within the idle deadline, which counts from the last byte that moved.
const LIMITS = {
  connections: 1000,   // open at once; a new one beyond closes the oldest idle one
  headSeconds: 10,     // from the connection (or the last answer) to the end of the request head
  requestSeconds: 30,  // to the end of the whole request
  idleSeconds: 20,     // nothing sent either way, also a reader that stopped reading
  keepAliveSeconds: 5, // between two requests of one connection
};

// Keeps the open connections within the cap. A connection is idle while it has no answer under
// way (not yet a whole request head, or between requests); past the cap the oldest idle one is
// closed, or the one whose answer has run longest when none is idle, so a new visitor gets in.
function capConnections(server, most, headMs) {
  const open = new Map();  // socket -> { since, answers }
  const oldest = () => {
    let idle = null, busy = null;
    for (const [socket, c] of open) {
      if (c.answers === 0 && (!idle || c.since < open.get(idle).since)) idle = socket;
      if (c.answers > 0 && (!busy || c.since < open.get(busy).since)) busy = socket;
    }
    return idle || busy;
  };
  server.on('connection', (socket) => {
    while (open.size >= most) {
      const victim = oldest();
      open.delete(victim);
      victim.destroy();
    }
    // The server's own deadline of the head starts with its first byte; this one with the connection.
    const silent = setTimeout(() => socket.destroy(), headMs);
    open.set(socket, { since: Date.now(), answers: 0, silent });
    socket.on('close', () => {
      clearTimeout(silent);
      open.delete(socket);
    });
  });
  server.on('request', (request, response) => {
    const c = open.get(request.socket);
    if (!c) return;
    clearTimeout(c.silent);
    c.answers++;
    c.since = Date.now();
    response.on('close', () => {
      c.answers--;
      c.since = Date.now();
    });
  });
  return open;
}

function startServer(root, port, limits = {}) {
  const base = fs.realpathSync(path.resolve(root));
  const l = { ...LIMITS, ...limits };
  const server = http.createServer({
    headersTimeout: l.headSeconds * 1000,
    requestTimeout: Math.max(l.requestSeconds, l.headSeconds) * 1000,
    keepAliveTimeout: l.keepAliveSeconds * 1000,
    // How often the deadlines of the head and the request are looked at.
    connectionsCheckingInterval: Math.max(100, Math.min(1000, l.headSeconds * 250)),
  }, (request, response) => {
    try {
      handle(base, request, response);
    } catch (err) {
      sendStatus(response, 500);
    }
  });
  // A connection with nothing sent either way for that long is closed.
  server.setTimeout(l.idleSeconds * 1000);
  server.openConnections = capConnections(server, l.connections, l.headSeconds * 1000);
  // A request the parser cannot read gets 400 and its connection is closed.
  server.on('clientError', (err, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

// Limits given as JSON in PASSANT_SERVE_LIMITS ({"connections": 200, ...}); null, after a message,
// when they are not a JSON object of positive numbers of the known names.
function limitsFrom(text) {
  if (!text) return {};
  let limits;
  try {
    limits = JSON.parse(text);
  } catch (err) {
    limits = null;
  }
  const ok = limits && typeof limits === 'object' && !Array.isArray(limits) &&
    Object.keys(limits).every((k) => k in LIMITS && Number.isFinite(limits[k]) && limits[k] > 0);
  if (!ok) {
    console.error(`serve.js: PASSANT_SERVE_LIMITS is not a JSON object of positive numbers of ${Object.keys(LIMITS).join(', ')}`);
    return null;
  }
  return limits;
}

module.exports = { startServer, CONTENT_SECURITY_POLICY, LIMITS };

if (require.main === module) {
  const root = process.argv[2] || path.join(__dirname, '..', 'build-web', 'site');
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve.js: no index.html in ${root}; build the page first (./dev.sh web)`);
    process.exit(2);
  }
  const port = Number(process.env.PORT || 0);
  const limits = limitsFrom(process.env.PASSANT_SERVE_LIMITS);
  if (!limits) process.exit(2);
  startServer(root, port, limits).then((server) => {
    console.log(`Passant is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
    console.log(`Static files to copy to any web server: ${path.resolve(root)}`);
  }, (err) => {
    console.error(`serve.js: cannot listen: ${err.message}`);
    process.exit(1);
  });
}
