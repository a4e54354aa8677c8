#!/bin/sh
# The desktop window's resident memory under a real X server (Xvfb), from /proc:
#   on the main menu, 5 s after start;
#   in a game with the settings open, before the theme walk (where one theme began), and after
#   choosing the eleven themes one after another (1 to 11, then back to the first, 7);
# three runs of each, every run and the medians, in MB (VmRSS).
#   bench/window/theme_walk_memory.sh [BUILD_DIR [WxH]]     (default build/, 540x960)
set -e
cd "$(dirname "$0")/../.."
BIN=${1:-build}/bin/passant
SIZE=${2:-540x960}
[ -x "$BIN" ] || { echo "no $BIN: build first" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "needs Xvfb (tools/setup-debian.sh)" >&2; exit 2; }
WORK=$(mktemp -d)
DISPLAY_NUMBER=${WINDOW_BENCH_DISPLAY:-72}
Xvfb ":$DISPLAY_NUMBER" -screen 0 1200x2000x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null; rm -rf "$WORK"' EXIT
export DISPLAY=":$DISPLAY_NUMBER"
sleep 1

rss_of() { awk '/^VmRSS/ {printf "%.1f\n", $2 / 1024}' "/proc/$1/status"; }

# The settings' theme strip: four taps on "Previous themes" bring it to its start, taps on
# "Next themes" page it on; then the theme's button is where this table says (design units).
theme_steps() {
  for t in "$@"; do
    case $t in
      1) next=0; x=185 ;; 2) next=0; x=380 ;; 3) next=0; x=575 ;;
      4) next=1; x=304 ;; 5) next=1; x=499 ;;
      6) next=2; x=229 ;; 7) next=2; x=424 ;; 8) next=2; x=619 ;;
      9) next=4; x=193 ;; 10) next=4; x=388 ;; 11) next=4; x=583 ;;
    esac
    echo "tap 42 317"; echo "tap 42 317"; echo "tap 42 317"; echo "tap 42 317"
    i=0; while [ $i -lt $next ]; do echo "tap 725 317"; i=$((i + 1)); done
    echo "wait 0.8"; echo "tap $x 317"; echo "wait 1.5"
  done
}

# Runs the window on SCENE with a script that writes the dumps MARKS...; the memory is read as
# each appears and printed in order.
run() {
  data=$1; scene=$2; shift 2
  PASSANT_DATA_DIR="$data" "$BIN" --size "$SIZE" --scene "$scene" --script "$data/run.script" \
    >"$data/log" 2>&1 &
  pid=$!
  out=""
  for mark in "$@"; do
    while [ ! -e "$data/$mark.txt" ] && kill -0 $pid 2>/dev/null; do sleep 0.05; done
    out="$out $(rss_of $pid)"
  done
  wait $pid 2>/dev/null || true
  echo $out
}

walk() {
  menu="$WORK/menu$1"; mkdir -p "$menu"
  printf 'wait 5\ndump %s/menu.txt\nwait 1\n' "$menu" >"$menu/run.script"
  game="$WORK/walk$1"; mkdir -p "$game"
  {
    echo "wait 2"; echo "tap 428.5 1297.7"  # the game's settings
    echo "wait 3"; echo "dump $game/before.txt"; echo "wait 1"
    theme_steps 1 2 3 4 5 6 7 8 9 10 11 7
    echo "wait 3"; echo "dump $game/after.txt"; echo "wait 1"
  } >"$game/run.script"
  echo "$(run "$menu" 1 menu) $(run "$game" 2 before after)"
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

: >"$WORK/runs"
for run in 1 2 3; do walk $run >>"$WORK/runs"; done
echo "resident MB, $SIZE: menu / settings before the theme walk / after it"
cat "$WORK/runs"
echo "medians: $(cut -d' ' -f1 "$WORK/runs" | median) / $(cut -d' ' -f2 "$WORK/runs" | median) / $(cut -d' ' -f3 "$WORK/runs" | median)"
