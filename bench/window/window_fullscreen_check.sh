#!/bin/sh
# F11 in the desktop window under Xvfb with no window manager: the window must become as large
# as the screen and the game draw for that size (a window left at its size while the game drew
# for the screen's showed a blown-up corner), and a second F11 gives the window its size back.
# The check compares the X window's geometry with the size of the game's own screenshots.
#   bench/window/window_fullscreen_check.sh [BUILD_DIR] [OUT]   (default build/, build/window-check)
set -e
cd "$(dirname "$0")/../.."
BIN=${1:-build}/bin/passant
OUT=$(realpath -m "${2:-build/window-check}")
[ -x "$BIN" ] || { echo "no $BIN: build first" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "needs xdotool (tools/setup-debian.sh)" >&2; exit 2; }
mkdir -p "$OUT"
rm -f "$OUT"/full-*.png
DISPLAY_NUMBER=${WINDOW_CHECK_DISPLAY:-73}
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null' EXIT
export DISPLAY=":$DISPLAY_NUMBER"
sleep 1
cat >"$OUT/fullscreen.script" <<SCRIPT
wait 2
key F11
wait 2
shot $OUT/full-on.png
wait 2
key F11
wait 2
shot $OUT/full-off.png
wait 2
SCRIPT
PASSANT_DATA_DIR=$(mktemp -d) "$BIN" --size 540x960 --scene 2 --script "$OUT/fullscreen.script" \
  >/dev/null 2>&1 &
GAME=$!
WINDOW=$(xdotool search --sync --name '^Passant$' | head -1)

geometry() { xdotool getwindowgeometry "$WINDOW" | awk '/Geometry/ {print $2}'; }
# The width x height of a PNG file, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

sleep 5
ON=$(geometry)
sleep 4
OFF=$(geometry)
wait $GAME
status=0
[ "$ON" = 1280x1024 ] || { echo "full screen: the window is $ON, not the screen's 1280x1024" >&2; status=1; }
[ "$(png_size "$OUT/full-on.png")" = "$ON" ] || { echo "full screen: drawn for $(png_size "$OUT/full-on.png") in a window of $ON" >&2; status=1; }
[ "$OFF" = 540x960 ] || { echo "back from full screen: the window is $OFF, not 540x960" >&2; status=1; }
[ "$(png_size "$OUT/full-off.png")" = "$OFF" ] || { echo "back: drawn for $(png_size "$OUT/full-off.png") in a window of $OFF" >&2; status=1; }
[ $status = 0 ] && echo "full screen and back: the window and the drawing agree ($ON, $OFF)"
exit $status
