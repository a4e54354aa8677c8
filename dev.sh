#!/bin/sh
# ./dev.sh play   set up, build and start the game
# ./dev.sh test   set up, build with sanitizers and run every test
# ./dev.sh web    build the web page and serve it on 127.0.0.1 (web-test: its browser tests)
# ./dev.sh server build and start the leaderboard service on 127.0.0.1 with SQLite
set -e
cd "$(dirname "$0")"
JOBS=$(nproc 2>/dev/null || echo 2)

case "$1" in
  play)
    shift
    tools/setup-debian.sh
    cmake -S . -B build -DPASSANT_SANITIZE=OFF >/dev/null
    cmake --build build -j "$JOBS"
    if [ -x build/bin/passant ]; then
      exec build/bin/passant "$@"
    else
      exec build/bin/chess-console selfplay --level 2 "$@"
    fi
    ;;
  test)
    shift
    tools/setup-debian.sh
    cmake -S . -B build-test -DPASSANT_SANITIZE=ON >/dev/null
    cmake --build build-test -j "$JOBS"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-test --output-on-failure -j "$JOBS" "$@"
    ;;
  web)
    exec web/dev-web.sh serve
    ;;
  web-test)
    exec web/dev-web.sh test
    ;;
  server)
    shift
    tools/setup-debian.sh
    cmake -S . -B build -DPASSANT_SANITIZE=OFF >/dev/null
    cmake --build build -j "$JOBS" --target passant-server
    # It prints the address it listens on; flags after "server" go to it (see --help).
    exec build/bin/passant-server --database build/leaderboard.sqlite "$@"
    ;;
  *)
    echo "usage: ./dev.sh play|test|web|web-test|server" >&2
    exit 2
    ;;
esac
