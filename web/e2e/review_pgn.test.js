// The engine's review carried in PGN (chess-console pgn --annotate) read by a PGN reader written
// elsewhere (chess.js): the same game, its comments with the evaluations, the glyphs on the moves.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const { Chess } = require('chess.js');
const { consolePath, random } = require('./console.js');

const blackFirstFen = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1';

function pgnOf(moves, colour, annotate) {
  const args = ['pgn', '--moves', moves.join(',')];
  if (colour) args.push('--colour', colour);
  // A small node bound keeps the test quick; the notes are the same kind at any bound.
  if (annotate) args.push('--annotate', '--nodes', '20000');
  return execFileSync(consolePath(), args).toString();
}

function recordForm(move, flipped) {
  const square = (s) => s[0].toUpperCase() + (flipped ? String(9 - Number(s[1])) : s[1]);
  return square(move.from) + square(move.to) + (move.promotion ? move.promotion.toUpperCase() : '');
}

function randomGame(seed, startFen, plies) {
  const next = random(seed);
  const chess = startFen ? new Chess(startFen) : new Chess();
  for (let ply = 0; ply < plies && !chess.isGameOver(); ++ply) {
    const moves = chess.moves({ verbose: true });
    chess.move(moves[Math.floor(next() * moves.length)]);
  }
  return chess;
}

test('annotated games load in chess.js as the same games, with their evaluations', () => {
  const scholars = new Chess();
  for (const san of ['e4', 'e5', 'Bc4', 'Nc6', 'Qh5', 'Nf6', 'Qxf7#']) scholars.move(san);
  const games = [
    { game: scholars, blackFirst: false },
    { game: randomGame(7, null, 60), blackFirst: false },
    { game: randomGame(8, blackFirstFen, 41), blackFirst: true },
  ];
  let glyphs = 0;
  for (const { game, blackFirst } of games) {
    const history = game.history({ verbose: true });
    const moves = history.map((m) => recordForm(m, blackFirst));
    const colour = blackFirst ? 'black' : null;
    const annotated = pgnOf(moves, colour, true);
    const chess = new Chess();
    chess.loadPgn(annotated);
    assert.strictEqual(chess.fen(), game.fen(), annotated);
    assert.deepStrictEqual(chess.history(), game.history(), annotated);
    // Every move but a mate carries its evaluation, in the form readers look for.
    const comments = chess.getComments();
    const mates = game.history().filter((san) => san.endsWith('#')).length;
    assert.strictEqual(comments.length, history.length - mates, annotated);
    for (const { comment } of comments) assert.match(comment, /^\[%eval (-?\d+\.\d\d|#-?\d+)\]( better \S+)?$/);
    glyphs += (annotated.match(/[a-h1-8QRBNKO#+](\?\?|\?!|\?)[ \n]/g) || []).length;
    // The tags are those of the plain export.
    const plain = new Chess();
    plain.loadPgn(pgnOf(moves, colour, false));
    assert.deepStrictEqual(chess.getHeaders(), plain.getHeaders());
  }
  // The random movers blunder: the glyphs are there to be read.
  assert.ok(glyphs > 0, 'no glyph in the annotated games');
});
