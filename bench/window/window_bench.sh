#!/bin/sh
# The desktop window under a real X server (Xvfb), at 1080 x 1920, side by side in one run:
#   idle CPU over 10 s on the main menu and in a game (per cent of one core, from /proc), and
#   clock seconds counted per real second in a game with a 5-minute clock.
# Three runs of each; prints every run and the medians.
#   bench/window/window_bench.sh [BUILD_DIR]     (default build/)
set -e
cd "$(dirname "$0")/../.."
BIN=${1:-build}/bin/passant
[ -x "$BIN" ] || { echo "no $BIN: build first" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "needs Xvfb (tools/setup-debian.sh)" >&2; exit 2; }
WORK=$(mktemp -d)
DISPLAY_NUMBER=${WINDOW_BENCH_DISPLAY:-71}
Xvfb ":$DISPLAY_NUMBER" -screen 0 1200x2000x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null; rm -rf "$WORK"' EXIT
export DISPLAY=":$DISPLAY_NUMBER"
sleep 1
TICKS=$(getconf CLK_TCK)

cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# idle CPU: SCENE (1 menu, 2 game); the window runs 4 s to settle, then 10 s are counted.
idle() {
  data="$WORK/idle$1-$2"; mkdir -p "$data"
  PASSANT_DATA_DIR="$data" "$BIN" --size 1080x1920 --scene "$1" >/dev/null 2>&1 &
  pid=$!
  sleep 4
  a=$(cpu_of $pid); sleep 10; b=$(cpu_of $pid)
  kill $pid; wait $pid 2>/dev/null || true
  echo "$a $b $TICKS" | awk '{printf "%.2f\n", ($2 - $1) * 100 / $3 / 10}'
}

# clock ratio: a 5-minute game; the clock label is read from dumps taken every 50 ms around two
# moments 40 s apart; the real time of each change of the label is the dump file's time.
clock() {
  data="$WORK/clock$1"; mkdir -p "$data"
  cat >"$data/store.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<store>
    <int key="KEY_GAMEDATA_TIME_LIMIT">5</int>
</store>
XML
  {
    echo "wait 1.5"
    i=0; while [ $i -lt 40 ]; do echo "dump $data/a$i.txt"; echo "wait 0.05"; i=$((i + 1)); done
    echo "wait 38"
    i=0; while [ $i -lt 40 ]; do echo "dump $data/b$i.txt"; echo "wait 0.05"; i=$((i + 1)); done
  } >"$data/clock.script"
  PASSANT_DATA_DIR="$data" "$BIN" --size 1080x1920 --scene 2 --script "$data/clock.script" \
    >/dev/null 2>&1
  # The first dump of each group whose white clock differs from the group's first dump.
  change() {
    first=$(grep -o 'text="0[0-9]:[0-9][0-9]"' "$data/${1}0.txt" | head -1)
    i=1; while [ $i -lt 40 ]; do
      now=$(grep -o 'text="0[0-9]:[0-9][0-9]"' "$data/$1$i.txt" | head -1)
      if [ "$now" != "$first" ]; then
        echo "$(stat -c %.Y "$data/$1$i.txt") $now"; return
      fi
      i=$((i + 1))
    done
  }
  a=$(change a); b=$(change b)
  echo "$a $b" | awk '{
    split(substr($2, 7, 5), p, ":"); split(substr($4, 7, 5), q, ":");
    counted = (p[1] * 60 + p[2]) - (q[1] * 60 + q[2]);
    printf "%.4f\n", counted / ($3 - $1) }'
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

: >"$WORK/menu"; : >"$WORK/game"; : >"$WORK/clock"
for run in 1 2 3; do
  idle 1 $run >>"$WORK/menu"
  idle 2 $run >>"$WORK/game"
  clock $run >>"$WORK/clock"
done
echo "idle CPU, main menu (% of a core over 10 s): $(tr '\n' ' ' <"$WORK/menu")median $(median <"$WORK/menu")"
echo "idle CPU, a game    (% of a core over 10 s): $(tr '\n' ' ' <"$WORK/game")median $(median <"$WORK/game")"
echo "clock seconds per real second (5-minute game): $(tr '\n' ' ' <"$WORK/clock")median $(median <"$WORK/clock")"
