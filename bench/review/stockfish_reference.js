// Compares the blunders of chess-console analyse with those Stockfish finds in the same games.
// Usage: node bench/review/stockfish_reference.js CHESS_CONSOLE DEPTH GAME.pgn...
// (REVIEW_NODES=N: the review's node bound per position instead of its own.)
// Stockfish (Debian's, /usr/games/stockfish) scores every position at the given depth, one
// thread, 64 MB of hash; its scores are classed as the review classes ours (the mover's
// expected score 1 / (1 + e^(-cp / 250)), mates certain, a blunder from a loss of 0.20, the
// engine's own move losing nothing). Prints one JSON line per game.
'use strict';

const path = require('path');
const { spawn, execFileSync } = require('child_process');
const { Chess } = require(path.join(__dirname, '..', '..', 'web', 'node_modules', 'chess.js'));
const fs = require('fs');

const [consolePath, depthText, ...files] = process.argv.slice(2);
const depth = Number(depthText);

function expected(score) {
  if (score.mate !== undefined) return score.mate > 0 ? 1 : 0;
  return 1 / (1 + Math.exp(-score.cp / 250));
}

function classOf(loss) {
  if (loss >= 0.2) return 'blunder';
  if (loss >= 0.1) return 'mistake';
  if (loss >= 0.05) return 'inaccuracy';
  return '-';
}

class Engine {
  constructor() {
    this.process = spawn('/usr/games/stockfish', [], { stdio: ['pipe', 'pipe', 'ignore'] });
    this.buffer = '';
    this.waiting = null;
    this.process.stdout.on('data', (data) => {
      this.buffer += data.toString();
      let newline;
      while ((newline = this.buffer.indexOf('\n')) >= 0) {
        const line = this.buffer.slice(0, newline).trim();
        this.buffer = this.buffer.slice(newline + 1);
        if (this.waiting) this.waiting(line);
      }
    });
  }

  until(command, done) {
    return new Promise((resolve) => {
      const lines = [];
      this.waiting = (line) => {
        lines.push(line);
        if (done(line)) {
          this.waiting = null;
          resolve(lines);
        }
      };
      this.process.stdin.write(command + '\n');
    });
  }

  async start() {
    await this.until('uci', (l) => l === 'uciok');
    this.process.stdin.write('setoption name Threads value 1\nsetoption name Hash value 64\n');
    await this.until('isready', (l) => l === 'readyok');
  }

  // The score for the side to move, and its move in from-to form.
  async score(fen) {
    const lines = await this.until(`position fen ${fen}\ngo depth ${depth}`, (l) => l.startsWith('bestmove'));
    let score = { cp: 0 };
    for (const line of lines) {
      const m = line.match(/ score (cp|mate) (-?\d+)/);
      if (m && !line.includes(' upperbound') && !line.includes(' lowerbound')) {
        score = m[1] === 'cp' ? { cp: Number(m[2]) } : { mate: Number(m[2]) };
      }
    }
    return { score, best: lines[lines.length - 1].split(' ')[1] };
  }

  stop() { this.process.stdin.end('quit\n'); }
}

function ourClasses(file) {
  const nodes = process.env.REVIEW_NODES ? ['--nodes', process.env.REVIEW_NODES] : [];
  const out = execFileSync(consolePath, ['analyse', '--pgn', file, ...nodes]).toString();
  return out.split('\n').filter((l) => /^\d+\.(\.\.)? /.test(l)).map((l) => l.split(' ')[3]);
}

async function main() {
  const engine = new Engine();
  await engine.start();
  for (const file of files) {
    const started = Date.now();
    const game = new Chess();
    game.loadPgn(fs.readFileSync(file, 'utf8'));
    const history = game.history({ verbose: true });
    const replay = new Chess();
    // White's side of each position: its score for White and Stockfish's move. REVIEW_CACHE
    // names a folder that keeps them between runs.
    const cache = process.env.REVIEW_CACHE &&
      path.join(process.env.REVIEW_CACHE, `${path.basename(file)}-${depth}.json`);
    const positions = cache && fs.existsSync(cache) ? JSON.parse(fs.readFileSync(cache, 'utf8')) : [];
    for (let i = positions.length ? history.length + 1 : 0; i <= history.length; ++i) {
      const white = replay.turn() === 'w';
      let verdict;
      if (replay.isCheckmate()) {
        verdict = { score: { mate: white ? -1 : 1 }, best: null };
      } else if (replay.isStalemate() || (i === history.length && replay.isDraw())) {
        verdict = { score: { cp: 0 }, best: null };
      } else {
        await engine.until('ucinewgame\nisready', (l) => l === 'readyok');
        const found = await engine.score(replay.fen());
        const s = found.score;
        verdict = { score: white ? s : (s.mate !== undefined ? { mate: -s.mate } : { cp: -s.cp }), best: found.best };
      }
      positions.push(verdict);
      if (i < history.length) replay.move(history[i].san);
    }
    if (cache) fs.writeFileSync(cache, JSON.stringify(positions));
    const losses = history.map((move, i) => {
      const white = move.color === 'w';
      const forMover = (v) => (white ? expected(v.score) : 1 - expected(v.score));
      const own = positions[i].best === move.from + move.to + (move.promotion || '');
      return own ? 0 : Math.max(0, forMover(positions[i]) - forMover(positions[i + 1]));
    });
    const theirs = losses.map(classOf);
    const ours = ourClasses(file);
    if (ours.length !== theirs.length) throw new Error(`${file}: ${ours.length} moves against ${theirs.length}`);
    const atLeastMistake = (c) => c === 'mistake' || c === 'blunder';
    const count = (f) => theirs.filter((t, i) => f(t, ours[i])).length;
    console.log(JSON.stringify({
      game: path.basename(file, '.pgn'),
      moves: history.length,
      stockfish: count((t) => t === 'blunder'),
      ours: count((t, o) => o === 'blunder'),
      both: count((t, o) => t === 'blunder' && o === 'blunder'),
      theirsMarkedByUs: count((t, o) => t === 'blunder' && atLeastMistake(o)),
      oursMarkedByThem: count((t, o) => o === 'blunder' && atLeastMistake(t)),
      seconds: (Date.now() - started) / 1000,
      // The moves where the two disagree on a blunder: half-move, SAN, Stockfish's loss, our class.
      differ: history.map((m, i) => [i, m.san, losses[i].toFixed(2), ours[i]])
        .filter(([i]) => (theirs[i] === 'blunder') !== (ours[i] === 'blunder')).map((d) => d.join(' ')),
    }));
  }
  engine.stop();
}

main().catch((e) => { console.error(e.message); process.exit(1); });
