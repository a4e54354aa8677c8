#!/bin/sh
# A game in the desktop window under Xvfb, resized in the middle (portrait 1080x1920, landscape
# 1920x1080, narrow 400x1100, back), with a move clicked on the squares as drawn after each
# resize, once the game has been laid out again for the new shape. The game writes a screenshot of each shape and a final dump into OUT; the check fails
# unless all four moves were played.
#   bench/window/window_resize_check.sh [BUILD_DIR] [OUT]   (default build/, build/window-check)
set -e
cd "$(dirname "$0")/../.."
BIN=${1:-build}/bin/passant
OUT=$(realpath -m "${2:-build/window-check}")
[ -x "$BIN" ] || { echo "no $BIN: build first" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "needs xdotool (tools/setup-debian.sh)" >&2; exit 2; }
mkdir -p "$OUT"
rm -f "$OUT"/*.png "$OUT/final.txt"
DISPLAY_NUMBER=${WINDOW_CHECK_DISPLAY:-72}
Xvfb ":$DISPLAY_NUMBER" -screen 0 2000x2000x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null' EXIT
export DISPLAY=":$DISPLAY_NUMBER"
sleep 1
cat >"$OUT/check.script" <<SCRIPT
wait 5
shot $OUT/1-portrait.png
wait 4.5
shot $OUT/2-landscape.png
wait 4.5
shot $OUT/3-narrow.png
wait 4.5
shot $OUT/4-portrait-again.png
dump $OUT/final.txt
SCRIPT
PASSANT_DATA_DIR=$(mktemp -d) "$BIN" --size 1080x1920 --scene 2 --script "$OUT/check.script" \
  >/dev/null 2>&1 &
GAME=$!
WINDOW=$(xdotool search --sync --name '^Passant$' | head -1)

# The pixel of a square's centre in a window of W x H, once the game is laid out for its shape:
# a design 768 wide and as tall as the shape asks (1024 to 1792), shown whole and centred.
pixel() {  # W H SQUARE (e.g. E2)
  awk -v w="$1" -v h="$2" -v sq="$3" 'BEGIN {
    hd = h * 768 / w; r = int(hd + 0.5); if (hd - r > 1e-4 || r - hd > 1e-4) r = int(hd) + (hd > int(hd));
    if (r > 1792) r = 1792; if (r < 1024) r = 1024; hd = r;
    col = index("ABCDEFGH", substr(sq, 1, 1)) - 1; row = substr(sq, 2, 1) - 1;
    x = 384 + (col - 3.5) * 90; y = 0.55 * hd + (row - 3.5) * 90;
    s = w / 768;
    if (hd * s <= h + s) { left = 0; ch = hd * s; top = h - ch; if (top > 0) top = int(top / 2 + 0.5) }
    else { s = h / hd; ch = h; top = 0; left = int((w - 768 * s) / 2 + 0.5) }
    printf "%d %d\n", left + x * s, top + ch - y * s }'
}
click() {  # W H SQUARE
  set -- $(pixel "$1" "$2" "$3")
  xdotool mousemove --window "$WINDOW" "$1" "$2" click 1
  sleep 0.3
}
move() {  # W H FROM TO
  click "$1" "$2" "$3"; click "$1" "$2" "$4"
}
sleep 2.5
move 1080 1920 E2 E4
sleep 2.5                              # t = 5.6
xdotool windowsize "$WINDOW" 1920 1080; sleep 0.8
move 1920 1080 E7 E5
sleep 2.2                              # t = 9.6
xdotool windowsize "$WINDOW" 400 1100; sleep 0.8
move 400 1100 G1 F3
sleep 2.2                              # t = 13.6
xdotool windowsize "$WINDOW" 1080 1920; sleep 0.8
move 1080 1920 B8 C6
wait $GAME || true
missing=0
for m in E2xE4 E7xE5 G1xF3 B8xC6; do
  grep -q "text=\"$m\"" "$OUT/final.txt" || { echo "missing move $m" >&2; missing=1; }
done
[ $missing = 0 ] && echo "all four moves played; screenshots in $OUT"
exit $missing
