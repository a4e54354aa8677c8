#!/bin/sh
# The web page: web/dev-web.sh build | serve | test   (./dev.sh web and ./dev.sh web-test call it)
#   build  the pictures, font and sounds (native asset tool, build/), then the page (emcmake, build-web/site)
#   serve  build, then serve build-web/site on 127.0.0.1 at a free port ($PORT to choose one)
#   test   build, then the end-to-end tests in headless Chromium (screenshots in build-web/artifacts)
# PASSANT_WEB_RESOURCES names an existing resources folder to pack instead of building build/.
set -e
cd "$(dirname "$0")/.."
JOBS=$(nproc 2>/dev/null || echo 2)
# Debian's emscripten finds its JavaScript modules there.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

build() {
  tools/setup-debian.sh web
  resources="${PASSANT_WEB_RESOURCES:-}"
  if [ -z "$resources" ]; then
    cmake -S . -B build -DPASSANT_SANITIZE=OFF >/dev/null
    cmake --build build -j "$JOBS" --target passant-resources
    resources="$PWD/build/resources"
  fi
  resources=$(cd "$resources" && pwd)
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DPASSANT_WEB_RESOURCES="$resources" >/dev/null
  cmake --build build-web -j "$JOBS" --target passant-site
  echo "The page is in $PWD/build-web/site (static files for any web server)"
}

case "$1" in
  build)
    build
    ;;
  serve)
    build
    exec node web/serve.js build-web/site
    ;;
  test)
    build
    if [ ! -d web/node_modules/playwright-core ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
      (cd web && npm ci --no-audit --no-fund --loglevel=error)
    fi
    PASSANT_ARTIFACTS="$PWD/build-web/artifacts" node --test --test-concurrency=1 web/e2e/
    ;;
  *)
    echo "usage: web/dev-web.sh build|serve|test" >&2
    exit 2
    ;;
esac
