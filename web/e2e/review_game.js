// A game of 60 moves for the engine's review in the page (its test and web/bench's frames bench):
// the first 60 moves of a game between two "Master"s, which the desktop's review benchmark plays
// too, and the page's store holding it as a saved two-player game.
'use strict';

const fs = require('fs');
const path = require('path');
const { Chess } = require('chess.js');
const h = require('./harness.js');

const root = path.join(__dirname, '..', '..');
const PLIES = 120;

// The first 60 moves of a game between two "Master"s (the desktop's review benchmark plays the
// same ones).
function benchmarkGame() {
  const chess = new Chess();
  chess.loadPgn(fs.readFileSync(path.join(root, 'bench', 'review', 'games', 'master-master.pgn'), 'utf8'));
  const moves = chess.history({ verbose: true }).slice(0, PLIES);
  const game = new Chess();
  for (const move of moves) game.move(move.san);
  return game;
}

// The game as the page's store keeps a saved two-player game: the board and one record per
// half-move, each field a value plus 33 (records carry control characters: hex, type "x").
function storeOf(game) {
  const kinds = { p: 1, r: 2, n: 3, b: 4, q: 5, k: 6 };
  const code = (piece) => (piece ? kinds[piece.type] + (piece.color === 'b' ? 20 : 0) : 0);
  const text = (values) => values.map((v) => String.fromCharCode(v + 33)).join('');
  const rowCol = (square) => [Number(square[1]) - 1, square.charCodeAt(0) - 97];
  const replay = new Chess();
  let records = '';
  for (const move of game.history({ verbose: true })) {
    const mover = move.color === 'b' ? 20 : 0;
    if (move.flags.includes('k') || move.flags.includes('q')) {
      const wing = move.flags.includes('k') ? -3 : -4;
      records += text([-2, -2, -1, wing, wing, -1]);
    } else {
      const [fromRow, fromCol] = rowCol(move.from);
      const [toRow, toCol] = rowCol(move.to);
      // A queen promotion keeps the pawn's code; en passant leaves its square empty.
      const taken = code(replay.get(move.to));
      records += text([fromRow, fromCol, kinds[move.piece] + mover, toRow, toCol, taken]);
    }
    replay.move(move.san);
  }
  let board = '';
  for (let row = 0; row < 8; ++row) {
    for (let col = 0; col < 8; ++col) board += text([code(game.get(String.fromCharCode(97 + col) + (row + 1)))]);
  }
  const hex = (s) => Buffer.from(s, 'latin1').toString('hex');
  return {
    HAVE_SAVE_GAME: ['b', 'true'],
    SAVE_CHESS_BROAD: ['x', hex(board)],
    SAVE_MOVE_UNDO: ['x', hex(records)],
    SAVE_TURN: ['b', game.turn() === 'b' ? 'true' : 'false'],
    SAVE_TIME_1: ['i', '-1'],
    SAVE_TIME_2: ['i', '-1'],
  };
}

const ANALYSE = /^Widget name="" tag=40 /;

// From the main menu: the saved game resumed, the history page shown and its newest move tapped,
// which opens the review with its panel.
async function openReview(page) {
  const { MAIN_TWO_PLAYERS, CONTINUE, PLAY_MENU } = h.buttons;
  await h.tapNode(page, MAIN_TWO_PLAYERS);
  await h.tapNode(page, CONTINUE);
  await h.waitForNode(page, PLAY_MENU);
  await page.waitForTimeout(1500);
  await h.tapNode(page, h.button(22));
  await page.waitForTimeout(800);
  // The lines scrolled away keep their labels out of view: the lowest one is the newest.
  const moves = (await page.evaluate(() => window.passantDebug.nodes()))
    .filter((n) => /^Label .*text="[A-H][1-8]x[A-H][1-8]"/.test(n.line));
  const newest = moves.reduce((a, b) => (b.y < a.y || (b.y === a.y && b.x < a.x) ? b : a));
  await h.tapDesign(page, newest.x, newest.y);
  await h.waitForNode(page, /name="REVIEW_PANEL"/);
}

// The panel's line of text ("Analysing 12/121", "Accuracy: ..."), null without a panel.
async function reviewMessage(page) {
  const node = await h.findNode(page, /name="REVIEW_MESSAGE"/);
  return node ? (node.line.match(/text="([^"]*)"/) || [null, ''])[1] : null;
}

module.exports = { benchmarkGame, storeOf, openReview, reviewMessage, ANALYSE, PLIES };
