#!/bin/sh
# Installs the Debian packages the build, the tests and the game need.
# Idempotent: prints nothing and installs nothing when everything is present.
set -e

PACKAGES="
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libtinyxml2-dev libpng-dev libwebp-dev libfreetype-dev libmp3lame-dev
  nlohmann-json3-dev
  fonts-dejavu-core fonts-freefont-ttf fonts-noto-core fonts-symbola
  xvfb xauth xdotool xdg-utils
  clang clang-format libclang-rt-14-dev
"
# The leaderboard service (server/): its libraries, and PostgreSQL for its tests.
PACKAGES="$PACKAGES libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpqxx-dev libssl-dev
  postgresql"
# The web page (tools/setup-debian.sh web): its compiler, the browser of its tests, node and npm.
if [ "$1" = "web" ]; then
  PACKAGES="$PACKAGES emscripten chromium nodejs"
  command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"
fi
# The strength benchmark (tools/setup-debian.sh strength): its opponent; the game never needs it.
if [ "$1" = "strength" ]; then
  PACKAGES="$PACKAGES stockfish"
fi

missing=""
for p in $PACKAGES; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $p" ;;
  esac
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q >/dev/null || true
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing >/dev/null
