// Serves the built page (build-web/site, or the folder given) on 127.0.0.1 at a free port
// (or $PORT) and prints its address. Static files only; nothing outside the folder is served.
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
  '.webmanifest': 'application/manifest+json',
};

function startServer(root, port) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch (err) {
      response.writeHead(400).end();
      return;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    const file = path.resolve(base, '.' + (pathname.endsWith('/') ? pathname + 'index.html' : pathname));
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') {
        response.end();
        return;
      }
      fs.createReadStream(file).pipe(response);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { startServer };

if (require.main === module) {
  const root = process.argv[2] || path.join(__dirname, '..', 'build-web', 'site');
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve.js: no index.html in ${root}; build the page first (./dev.sh web)`);
    process.exit(2);
  }
  const port = Number(process.env.PORT || 0);
  startServer(root, port).then((server) => {
    console.log(`Passant is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
    console.log(`Static files to copy to any web server: ${path.resolve(root)}`);
  }, (err) => {
    console.error(`serve.js: cannot listen: ${err.message}`);
    process.exit(1);
  });
}
