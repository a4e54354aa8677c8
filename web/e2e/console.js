// What the tests that drive chess-console share: where it is and a seeded random generator.
// PASSANT_CHESS_CONSOLE names chess-console; else build-test/bin or build/bin is used.
'use strict';

const assert = require('node:assert');
const fs = require('fs');
const path = require('path');

const root = path.join(__dirname, '..', '..');

function consolePath() {
  const candidates = [process.env.PASSANT_CHESS_CONSOLE,
    path.join(root, 'build-test', 'bin', 'chess-console'),
    path.join(root, 'build', 'bin', 'chess-console')];
  const found = candidates.find((p) => p && fs.existsSync(p));
  assert.ok(found, 'no chess-console: build it (./dev.sh test) or set PASSANT_CHESS_CONSOLE');
  return found;
}

// A small seeded generator, so that a failure can be played again.
function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 4294967296;
  };
}

module.exports = { consolePath, random };
