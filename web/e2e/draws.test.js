// How chess-console's status judges every position of random games, against chess.js: checkmate,
// stalemate, threefold repetition, the fifty-move rule and insufficient material.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const { Chess } = require('chess.js');
const { consolePath, random } = require('./console.js');

// Starting positions that lead random play to each kind of end.
const STARTS = [
  null,  // the standard position
  'r3k2r/pp3ppp/8/8/8/8/PP3PPP/R3K2R w KQkq - 0 1',  // castling rights lost between repetitions
  '2b1kb2/3pp3/8/8/8/8/3PP3/2B1KB2 w - - 0 1',  // bishops on one colour or on both
  '1n2k1n1/8/8/8/8/8/8/1N2K1N1 w - - 70 40',  // the fifty-move count well on its way
  '4k3/8/8/8/8/8/8/R3K3 b - - 90 70',
  '6k1/8/8/8/8/8/8/QR2K3 w - - 0 1',  // mates
  '4k3/3p1p2/8/4P3/8/8/8/4K3 b - - 0 1',  // en passant possible only right after the step
  '8/8/8/8/k2pP2R/8/8/4K3 b - e3 0 1',  // the d-pawn is pinned: no en passant
  '4k3/8/8/3Bp3/8/8/8/4K3 w - e6 0 1',  // a bishop beside e5 does not take en passant
  '7k/8/5K2/8/8/8/8/6Q1 w - - 0 1',  // stalemates and mates
  '4k3/1P6/8/8/8/8/6p1/4K3 w - - 0 1',  // promotions to every piece
];

// The records' from-to form, with the promotion letter.
function recordForm(move) {
  return (move.from + move.to).toUpperCase() + (move.promotion ? move.promotion.toUpperCase() : '');
}

// Random play that often takes its own last move back, so that positions come back. Moves are
// listed in SAN: chess.js's verbose list is slow.
function playRandomMove(chess, next, ownLast, backShare) {
  if (ownLast && next() < backShare) {
    try {
      return chess.move({ from: ownLast.to, to: ownLast.from });
    } catch (err) { /* not a legal move now */ }
  }
  const moves = chess.moves();
  const captures = moves.filter((m) => m.includes('x'));
  const pool = captures.length && next() < 0.25 ? captures : moves;
  return chess.move(pool[Math.floor(next() * pool.length)]);
}

// chess.js's fen() names an en-passant square only when the capture is legal, as the game's own
// position key does, but its repetition test also counts a capture that a pin forbids, and the
// square of a FEN it was given that no pawn can take. There the position's FEN decides;
// `passingChessJsOnly` makes sure that this is the only difference.
function passingChessJsOnly(chess, startFen) {
  const dropped = (fen) => fen.split(' ')[3] !== '-' && new Chess(fen).fen().split(' ')[3] === '-';
  if (startFen && dropped(startFen)) return true;
  return chess.history({ verbose: true }).some((m) => {
    if (m.piece !== 'p' || Math.abs(m.from[1] - m.to[1]) !== 2) return false;
    const after = new Chess(m.after);
    const takers = [-1, 1].map((d) => String.fromCharCode(m.to.charCodeAt(0) + d) + m.to[1])
      .filter((s) => /^[a-h]/.test(s)).map((s) => after.get(s))
      .filter((p) => p && p.type === 'p' && p.color !== m.color);
    return takers.length > 0 && m.after.split(' ')[3] === '-';
  });
}

// chess.js's verdict in the order the game decides: mate and stalemate before the draws.
function verdictOf(chess, seen, startFen) {
  if (chess.isCheckmate()) return 'checkmate';
  if (chess.isStalemate()) return 'stalemate';
  const key = chess.fen().split(' ').slice(0, 4).join(' ');
  const threefold = seen.get(key) >= 3;
  if (threefold !== chess.isThreefoldRepetition()) {
    assert.ok(passingChessJsOnly(chess, startFen), `repetition verdicts differ at ${chess.fen()}`);
    ++verdictOf.passingDecidedByFen;
  }
  if (threefold) return 'repetition';
  if (chess.isDrawByFiftyMoves()) return 'fifty-move';
  // chess.js's list (kings alone, one minor piece, bishops all on one colour) is the game's.
  if (chess.isInsufficientMaterial()) return 'insufficient';
  return 'playing';
}
verdictOf.passingDecidedByFen = 0;

// Every game's statuses from one chess-console run, a line per game.
function statusLines(games) {
  const input = games.map((g) => `${g.fen || ''};${g.moves.join(',')}\n`).join('');
  let out;
  try {
    out = execFileSync(consolePath(), ['status', '--batch'], { input, stdio: ['pipe', 'pipe', 'pipe'] });
  } catch (err) {
    // A move given after the game had ended there: the other games still count.
    out = err.stdout;
  }
  return out.toString().split('\n').map((line) => line.split(' '));
}

test('random games end where chess.js ends them, for the same reason', () => {
  const games = [];
  for (let seed = 1; seed <= 240; ++seed) {
    const next = random(seed * 2654435761);  // seeds spread over the generator's range
    const fen = STARTS[seed % STARTS.length];
    // Some games take moves back often (repetitions), some never (long quiet games).
    const backShare = [0, 0.3, 0.7][seed % 3];
    const chess = fen ? new Chess(fen) : new Chess();
    const seen = new Map();
    const remember = () => {
      const key = chess.fen().split(' ').slice(0, 4).join(' ');
      seen.set(key, (seen.get(key) || 0) + 1);
    };
    remember();
    const verdicts = [verdictOf(chess, seen, fen)];
    const moves = [];
    const played = [];
    while (verdicts[verdicts.length - 1] === 'playing' && moves.length < 160) {
      const move = playRandomMove(chess, next, played[played.length - 2], backShare);
      played.push(move);
      moves.push(recordForm(move));
      remember();
      verdicts.push(verdictOf(chess, seen, fen));
    }
    games.push({ seed, fen, moves, verdicts });
  }

  const ours = statusLines(games);
  const counts = { checkmate: 0, stalemate: 0, repetition: 0, 'fifty-move': 0, insufficient: 0, playing: 0 };
  games.forEach((game, g) => {
    for (let i = 0; i < game.verdicts.length; ++i) {
      assert.strictEqual(ours[g][i], game.verdicts[i], `seed ${game.seed}, after ${i} moves ` +
        `(${game.moves.slice(0, i).join(',')}) from ${game.fen || 'the start'}`);
    }
    ++counts[game.verdicts[game.verdicts.length - 1]];
  });
  const positions = games.reduce((n, game) => n + game.verdicts.length, 0);
  console.log(`# ${games.length} games, ${positions} positions, ending: ${JSON.stringify(counts)}`);
  for (const [what, n] of Object.entries(counts)) assert.ok(n > 0, `no game ended in ${what}`);
  assert.ok(verdictOf.passingDecidedByFen > 0, 'no game came back to a position with an en-passant square that no pawn could take');
});
