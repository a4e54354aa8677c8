// Puts the static site together: node web/pack-site.js BUILD_DIR RESOURCES_DIR PAGE_DIR SITE_DIR
//   BUILD_DIR      passant.js and passant.wasm as the compiler wrote them
//   RESOURCES_DIR  the generated resources (pictures as PNG and WebP, frame lists, font, sounds)
//   PAGE_DIR       web/page: index.html, page.js, page.css, access.js, access.css, sw.js,
//                  manifest.webmanifest
// Every file but index.html, sw.js and the manifest is named after its contents
// (name.<hash>.ext), so a browser may keep it for ever; text and code files get .br and .gz
// copies next to them. The pictures are the WebP copies, fetched by the page when the game asks
// for one; the other resources travel in one data pack (see page.js for its layout).
'use strict';

const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const zlib = require('zlib');

const [buildDir, resourcesDir, pageDir, siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node pack-site.js BUILD_DIR RESOURCES_DIR PAGE_DIR SITE_DIR');
  process.exit(2);
}

// Pictures the first screens need (loading screen, font, menus); they are fetched with the code.
const FIRST_PICTURES = ['images/logo_app.png', 'fonts/font-export.png', 'images/Menu.png'];
const ICONS = { icon192: 'icon_192.png', icon512: 'icon_512.png', maskable: 'icon_maskable_512.png', apple: 'apple_touch_icon.png' };
const COMPRESSED = new Set(['.html', '.js', '.css', '.wasm', '.data', '.webmanifest', '.json']);
// Resources that the page does not need: the PNG copies of the pictures (the WebP ones are used).
const PACKED_EXTENSIONS = new Set(['.plist', '.fnt', '.mp3', '.wav']);

function hashOf(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 10);
}

function pngSize(bytes) {
  if (bytes.length < 24 || bytes.toString('latin1', 12, 16) !== 'IHDR') throw new Error('not a PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

const written = [];   // names in the site, for the service worker
fs.rmSync(siteDir, { recursive: true, force: true });
fs.mkdirSync(siteDir, { recursive: true });

function write(name, bytes) {
  fs.writeFileSync(path.join(siteDir, name), bytes);
  if (COMPRESSED.has(path.extname(name))) {
    fs.writeFileSync(path.join(siteDir, name + '.br'), zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }));
    fs.writeFileSync(path.join(siteDir, name + '.gz'), zlib.gzipSync(bytes, { level: 9 }));
  }
  written.push(name);
  return name;
}

// name.ext -> name.<hash>.ext
function writeHashed(name, bytes) {
  const ext = path.extname(name);
  return write(`${path.basename(name, ext)}.${hashOf(bytes)}${ext}`, bytes);
}

// The pictures: resource path -> site file and size.
const pictures = {};
function walk(dir, rel, out) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const r = rel ? `${rel}/${entry.name}` : entry.name;
    if (entry.isDirectory()) walk(path.join(dir, entry.name), r, out);
    else if (entry.isFile()) out.push(r);
  }
  return out;
}
const resources = walk(resourcesDir, '', []);
for (const rel of resources) {
  if (!rel.endsWith('.png')) continue;
  const webp = path.join(resourcesDir, rel.replace(/\.png$/, '.webp'));
  if (!fs.existsSync(webp)) continue;
  const size = pngSize(fs.readFileSync(path.join(resourcesDir, rel)));
  pictures[rel] = { url: writeHashed(path.basename(webp), fs.readFileSync(webp)), width: size[0], height: size[1] };
}

// The data pack: a little-endian 32-bit length, that many bytes of a JSON list of
// [path, size], then the files one after another. A picture's entry is a short JSON text
// that names its WebP file and size (the engine opens pictures by their PNG path).
const entries = [];
const blobs = [];
for (const rel of resources) {
  let bytes;
  if (pictures[rel]) {
    bytes = Buffer.from(JSON.stringify({ picture: pictures[rel].url, width: pictures[rel].width, height: pictures[rel].height }));
  } else if (PACKED_EXTENSIONS.has(path.extname(rel))) {
    bytes = fs.readFileSync(path.join(resourcesDir, rel));
  } else {
    continue;
  }
  entries.push([rel, bytes.length]);
  blobs.push(bytes);
}
const index = Buffer.from(JSON.stringify(entries));
const head = Buffer.alloc(4);
head.writeUInt32LE(index.length, 0);
const pack = Buffer.concat([head, index, ...blobs]);

const wasm = fs.readFileSync(path.join(buildDir, 'passant.wasm'));
const icons = {};
for (const [key, file] of Object.entries(ICONS)) icons[key] = writeHashed(file, fs.readFileSync(path.join(resourcesDir, 'images', file)));
const site = {
  script: writeHashed('passant.js', fs.readFileSync(path.join(buildDir, 'passant.js'))),
  wasm: { url: writeHashed('passant.wasm', wasm), size: wasm.length },
  pack: { url: writeHashed('passant.data', pack), size: pack.length },
  pictures: FIRST_PICTURES.map((p) => pictures[p].url),
};
const css = writeHashed('page.css', fs.readFileSync(path.join(pageDir, 'page.css')));
const pageJs = writeHashed('page.js', fs.readFileSync(path.join(pageDir, 'page.js')));
const accessCss = writeHashed('access.css', fs.readFileSync(path.join(pageDir, 'access.css')));
const accessJs = writeHashed('access.js', fs.readFileSync(path.join(pageDir, 'access.js')));

const fill = (text, values) => text.replace(/\{\{(\w+)\}\}/g, (m, key) => {
  if (!(key in values)) throw new Error(`no value for ${m}`);
  return values[key];
});
const attribute = (text) => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');

const manifest = write('manifest.webmanifest', Buffer.from(fill(fs.readFileSync(path.join(pageDir, 'manifest.webmanifest'), 'utf8'), icons)));
write('index.html', Buffer.from(fill(fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8'), {
  css, page: pageJs, accessCss, accessJs, script: site.script, logo: pictures['images/logo_app.png'].url, icon: icons.icon192,
  apple: icons.apple, site: attribute(JSON.stringify(site)),
})));

// The service worker keeps the page and everything it loads; a new site is a new cache.
const shell = ['./', manifest, css, pageJs, accessCss, accessJs, site.script, site.wasm.url, site.pack.url, ...site.pictures, ...Object.values(icons)];
const files = written.filter((n) => n !== 'index.html');
const version = hashOf(Buffer.from(files.join('\n')));
write('sw.js', Buffer.from(fill(fs.readFileSync(path.join(pageDir, 'sw.js'), 'utf8'), {
  version: JSON.stringify(version), shell: JSON.stringify(shell), files: JSON.stringify(files),
})));
console.log(`pack-site: ${written.length} files in ${siteDir} (version ${version})`);
