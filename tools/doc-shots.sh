#!/bin/sh
# Redraws the README's screenshots in docs/ with the headless game (540 x 960 pixels):
# the main menu, a two-player game with a knight selected, and the settings popup.
# Builds build/ like ./dev.sh play; each run plays its taps on a fresh data folder.
set -e
cd "$(dirname "$0")/.."
JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DPASSANT_SANITIZE=OFF >/dev/null
cmake --build build -j "$JOBS" --target passant passant-resources
DOCS=$PWD/docs
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# shot NAME SCENE: the script on standard input, started at scene SCENE, writes docs/NAME.png.
shot() {
  mkdir "$WORK/$1"
  cat >"$WORK/$1/shot.script"
  (cd "$WORK/$1" && PASSANT_DATA_DIR="$WORK/$1" "$OLDPWD/build/bin/passant" --headless \
    --size 540x960 --scene "$2" --script shot.script >log 2>&1) || { cat "$WORK/$1/log"; exit 1; }
  cp "$WORK/$1/$1.png" "$DOCS/$1.png"
  echo "docs/$1.png"
}

# Taps are in design units (768 wide, origin lower left); the loading screen holds for 1.0 s.
shot main_menu 1 <<'SCRIPT'
wait 1.5
shot main_menu.png
SCRIPT

# 1. e4 e5, then the knight on G1 shows its moves.
shot game_in_progress 2 <<'SCRIPT'
wait 1.2
tap 429 526.30
tap 429 706.30
wait 0.6
tap 429 976.30
tap 429 796.30
wait 0.6
tap 609 436.30
wait 0.5
shot game_in_progress.png
SCRIPT

# The main menu's settings button opens the popup.
shot settings_popup 1 <<'SCRIPT'
wait 1.5
tap 516 170.75
wait 1.5
shot settings_popup.png
SCRIPT
