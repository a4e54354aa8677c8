#!/bin/sh
# The strength benchmark: "Expert" (4) against Stockfish at UCI_Elo 1600 and "Master" (5) against
# UCI_Elo 2000, at 100 ms a move for Stockfish and each level's own time, from a fixed book of
# balanced openings with colours alternating. Prints one line per game and a table of score and
# Elo estimate (95 % interval) per level.
#   tools/strength.sh [GAMES] [JOBS]      (default 40 games a level, 4 games at a time)
# Installs stockfish through tools/setup-debian.sh strength; builds build/ when needed.
set -e
cd "$(dirname "$0")/.."
GAMES=${1:-40}
JOBS=${2:-4}
MOVETIME=${MOVETIME:-100}
LEVELS=${LEVELS:-"4:1600 5:2000"}

tools/setup-debian.sh strength
STOCKFISH=$(command -v stockfish || echo /usr/games/stockfish)
if [ ! -x build/bin/chess-console ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$JOBS" --target chess-console >/dev/null
fi

OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
# A copy, so that a rebuild during the run changes nothing.
cp build/bin/chess-console "$OUT/chess-console"

# Every job plays a run of consecutive game numbers, so each book line is played with both colours.
for pair in $LEVELS; do
  level=${pair%%:*}
  elo=${pair#*:}
  per=$(( (GAMES + JOBS - 1) / JOBS ))
  per=$(( per + per % 2 ))
  first=0
  while [ "$first" -lt "$GAMES" ]; do
    n=$per
    [ $((first + n)) -gt "$GAMES" ] && n=$((GAMES - first))
    echo "$level $elo $first $n"
    first=$((first + n))
  done
done | OUT=$OUT STOCKFISH=$STOCKFISH MOVETIME=$MOVETIME xargs -P "$JOBS" -L 1 sh -c \
  '"$OUT/chess-console" match --level "$0" --elo "$1" --first "$2" --games "$3" \
     --movetime "$MOVETIME" --opponent "$STOCKFISH" > "$OUT/$0-$2.txt"'

cat "$OUT"/*.txt | sort -k4,4n -k2,2n
echo
awk '
  { level = $4; elo[level] = $6; n[level]++; s[level] += $10; sq[level] += $10 * $10
    if ($10 == 1) w[level]++; else if ($10 == 0) l[level]++; else d[level]++ }
  function diff(p) { if (p < 0.001) p = 0.001; if (p > 0.999) p = 0.999; return -400 * log(1 / p - 1) / log(10) }
  END {
    names[4] = "Expert"; names[5] = "Master"
    print "| level | opponent | games | won / drawn / lost | score | Elo estimate (95 %) |"
    print "|---|---|---|---|---|---|"
    for (level = 1; level <= 5; level++) {
      if (!(level in n)) continue
      p = s[level] / n[level]
      var = sq[level] / n[level] - p * p
      se = sqrt(var / n[level])
      lo = diff(p - 1.96 * se); hi = diff(p + 1.96 * se)
      printf "| %s (%d) | Stockfish 15.1, UCI_Elo %d, %s ms a move | %d | %d / %d / %d | %.1f %% | %d (%d to %d) |\n",
        names[level], level, elo[level], "'"$MOVETIME"'", n[level], w[level], d[level], l[level],
        100 * p, elo[level] + diff(p), elo[level] + lo, elo[level] + hi
    }
  }' "$OUT"/*.txt
