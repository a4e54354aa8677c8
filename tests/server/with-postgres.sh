#!/bin/sh
# Runs a command with a throw-away PostgreSQL server: a fresh cluster in a temporary folder
# (Debian's postgresql, initdb and pg_ctl), listening on 127.0.0.1 on a free port, libpq's PG*
# variables set for the command; the cluster is removed afterwards. PostgreSQL refuses to run as
# root, so under root (as in CI) the database server runs as the postgres user.
set -e
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "with-postgres.sh: PostgreSQL is missing (tools/setup-debian.sh installs postgresql)" >&2
  exit 1
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/passant-pg-XXXXXX")
as=""
if [ "$(id -u)" = "0" ]; then
  chown postgres "$dir"
  as="runuser -u postgres --"
fi
cleanup() {
  # The server's process id, from the file it writes at start; it is ended by that id, and
  # killed if it has not gone within ten seconds.
  pid=$(head -n 1 "$dir/data/postmaster.pid" 2>/dev/null || true)
  if [ -n "$pid" ]; then
    kill -QUIT "$pid" 2>/dev/null || true
    for wait in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT INT TERM
$as "$bindir/initdb" -D "$dir/data" -A trust -U postgres >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 1; }
# A port from a range the other services here leave alone, tried until one is free.
started=""
for try in 1 2 3 4 5 6 7 8; do
  port=$(( 20000 + ($$ * 7 + try * 977) % 20000 ))
  if $as "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c max_connections=200" \
      start >/dev/null 2>&1; then
    started=yes
    break
  fi
done
if [ -z "$started" ]; then
  echo "with-postgres.sh: PostgreSQL did not start" >&2
  cat "$dir/server.log" >&2 || true
  exit 1
fi
export PGHOST=127.0.0.1 PGPORT=$port PGUSER=postgres PGDATABASE=postgres PASSANT_TEST_POSTGRES=1
"$@"
