// The games that Passant exports as PGN, read back by a PGN reader written elsewhere (chess.js).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const { Chess } = require('chess.js');
const { consolePath, random } = require('./console.js');

function pgnOf(moves, colour) {
  const args = ['pgn', '--moves', moves.join(',')];
  if (colour) args.push('--colour', colour);
  return execFileSync(consolePath(), args).toString();
}

// A random legal game that seeks out castling, en passant and promotions to every piece.
function randomGame(seed, startFen) {
  const next = random(seed);
  const chess = startFen ? new Chess(startFen) : new Chess();
  for (let ply = 0; ply < 160 && !chess.isGameOver(); ++ply) {
    const moves = chess.moves({ verbose: true });
    const special = moves.filter((m) => /[kqep]/.test(m.flags));
    const pool = special.length && next() < 0.8 ? special : moves;
    chess.move(pool[Math.floor(next() * pool.length)]);
  }
  return chess;
}

// The records' from-to form; ranks flipped when Team 1 (the first mover) is shown in black.
function recordForm(move, flipped) {
  const square = (s) => s[0].toUpperCase() + (flipped ? String(9 - Number(s[1])) : s[1]);
  return square(move.from) + square(move.to) + (move.promotion ? move.promotion.toUpperCase() : '');
}

function readBack(pgn) {
  const chess = new Chess();
  chess.loadPgn(pgn);
  return chess;
}

test('random games with every special move read back to the same position', () => {
  const counts = { k: 0, q: 0, e: 0, n: 0, b: 0, r: 0, check: 0, mate: 0 };
  for (let seed = 1; seed <= 18; ++seed) {
    const blackFirst = seed % 3 === 0;
    const game = randomGame(seed, blackFirst ? 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1' : null);
    const history = game.history({ verbose: true });
    for (const m of history) {
      for (const flag of 'kqe') if (m.flags.includes(flag)) counts[flag]++;
      if (m.promotion && m.promotion !== 'q') counts[m.promotion]++;
      if (m.san.endsWith('+')) counts.check++;
      if (m.san.endsWith('#')) counts.mate++;
    }
    const pgn = pgnOf(history.map((m) => recordForm(m, blackFirst)), blackFirst ? 'black' : null);
    const read = readBack(pgn);
    assert.strictEqual(read.fen(), game.fen(), `seed ${seed}:\n${pgn}`);
    // chess.js writes the same SAN for every move.
    assert.deepStrictEqual(read.history(), game.history(), `seed ${seed}`);
  }
  for (const [what, n] of Object.entries(counts)) assert.ok(n > 0, `no ${what} in the games`);
});

// Passant's own search plays both sides; its final board is compared with chess.js's reading.
test('games the computer played read back to the board the game ended on', () => {
  const pieces = { P: 'p', R: 'r', N: 'n', B: 'b', Q: 'q', K: 'k' };
  for (const seed of [5, 11]) {
    const out = execFileSync(consolePath(), ['selfplay', '--seed', String(seed), '--level', '1',
      '--max-plies', '120']).toString();
    const moves = [];
    let team1 = true;
    for (const line of out.split('\n')) {
      const plain = line.match(/^TEAM [12] \w+ at ([A-H][1-8]) to ([A-H][1-8])\.$/);
      const castle = line.match(/^(WHITE|BLACK) CASTLE (KING|QUEEN)SIDE\.$/);
      if (plain) moves.push(plain[1] + plain[2]);
      if (castle) moves.push((team1 ? 'E1' : 'E8') + (castle[2] === 'KING' ? 'G' : 'C') + (team1 ? '1' : '8'));
      if (plain || castle) team1 = !team1;
    }
    // The last board printed, rank 8 first.
    const rows = out.split('\n').filter((l) => /^[1-8]\|/.test(l)).slice(-8);
    const expected = rows.map((row) => row.slice(2).split('|').slice(0, 8).map((cell) => {
      if (cell.trim() === '') return '.';
      const letter = pieces[cell[1]];
      return cell[0] === '1' ? letter.toUpperCase() : letter;
    }).join(''));
    const read = readBack(pgnOf(moves));
    const board = read.board().map((rank) => rank.map((sq) => {
      if (!sq) return '.';
      return sq.color === 'w' ? sq.type.toUpperCase() : sq.type;
    }).join(''));
    assert.ok(moves.length > 20, `seed ${seed}: ${moves.length} moves`);
    assert.deepStrictEqual(board, expected, `seed ${seed}`);
  }
});
