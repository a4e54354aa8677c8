#!/usr/bin/env bash
# The engine's review against Debian's Stockfish on the fixed games of bench/review/games/: the
# blunders Stockfish finds (depth DEPTH, one thread) that the review marks (recall) and the
# blunders the review marks that Stockfish finds (precision); then the review's time of a
# 60-move game on the desktop's worker (median of RUNS). Not part of the tests or CI.
# Usage: tools/review-bench.sh [DEPTH] [JOBS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
DEPTH="${1:-14}"
JOBS="${2:-4}"
RUNS="${3:-5}"

tools/setup-debian.sh strength
[ -d web/node_modules/chess.js ] || (cd web && npm ci --no-audit --no-fund)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j5 --target chess-console review_bench >/dev/null

results="$(mktemp)"
trap 'rm -f "$results"' EXIT
ls bench/review/games/*.pgn |
    xargs -P "$JOBS" -n 1 node bench/review/stockfish_reference.js build/bin/chess-console "$DEPTH" \
        >"$results"

node - "$results" "$DEPTH" <<'JS'
const fs = require('fs');
const rows = fs.readFileSync(process.argv[2], 'utf8').trim().split('\n').map(JSON.parse);
rows.sort((a, b) => a.game.localeCompare(b.game));
const percent = (n, d) => (d ? `${(100 * n / d).toFixed(0)} %` : '-');
console.log(`Stockfish 15.1 at depth ${process.argv[3]}, one thread`);
console.log('| game | moves | blunders (Stockfish) | blunders (review) | both | Stockfish\'s marked mistake or worse | review\'s Stockfish calls mistake or worse |');
console.log('|---|---|---|---|---|---|---|');
const total = { moves: 0, stockfish: 0, ours: 0, both: 0, theirsMarkedByUs: 0, oursMarkedByThem: 0 };
for (const r of rows) {
  for (const k of Object.keys(total)) total[k] += r[k];
  console.log(`| ${r.game} | ${r.moves} | ${r.stockfish} | ${r.ours} | ${r.both} | ${r.theirsMarkedByUs} | ${r.oursMarkedByThem} |`);
}
const t = total;
console.log(`| all | ${t.moves} | ${t.stockfish} | ${t.ours} | ${t.both} | ${t.theirsMarkedByUs} | ${t.oursMarkedByThem} |`);
console.log(`recall ${percent(t.both, t.stockfish)} (as mistake or worse ${percent(t.theirsMarkedByUs, t.stockfish)}), ` +
  `precision ${percent(t.both, t.ours)} (as mistake or worse ${percent(t.oursMarkedByThem, t.ours)})`);
JS

# 60 moves (120 half-moves) of the longest game.
sixty="$(mktemp --suffix=.pgn)"
trap 'rm -f "$results" "$sixty"' EXIT
sed -n '1,/^$/p' bench/review/games/master-master.pgn >"$sixty"
sed -n '/^$/,$p' bench/review/games/master-master.pgn | tr '\n' ' ' |
    sed -E 's/ 61\. .*//' >>"$sixty"
echo " *" >>"$sixty"
build/bin/review_bench time "$sixty" "$RUNS"
