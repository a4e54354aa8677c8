#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer + AddressSanitizer + UBSan) into build-fuzz/
# and runs each for a bounded time, starting from the committed seeds in tests/fuzz/corpus/.
#   FUZZ_SECONDS  seconds per target (default 25)
#   FUZZ_JOBS     targets run at the same time (default: the number of cores)
#   FUZZ_AREAS    areas to build (default: every area the fuzz targets read)
# New inputs go to build-fuzz/corpus/<reader>/, crashes to build-fuzz/artifacts/<reader>/.
# Exits non-zero when a target finds a crash, a leak or a hang. Paths are absolute: a target
# may change its working folder.
set -e
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-25}
JOBS=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
AREAS=${FUZZ_AREAS:-"rules;engine;state;services;shell;play;menus;access;tools;server;tests"}
OUT=$PWD/build-fuzz
SEEDS=$PWD/tests/fuzz/corpus

if ! command -v clang++ >/dev/null 2>&1; then
  echo "run-fuzz: clang++ is missing (tools/setup-debian.sh installs it)" >&2
  exit 2
fi

mkdir -p "$OUT"
cmake -S . -B "$OUT" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPASSANT_AREAS="$AREAS" -DPASSANT_SANITIZE=ON -DPASSANT_FUZZ=ON \
  -DPASSANT_BUILD_BENCH=OFF >"$OUT/configure.log" 2>&1 || { cat "$OUT/configure.log"; exit 1; }
cmake --build "$OUT" -j "$JOBS" --target fuzzers

run_one() {
  reader=$1
  mkdir -p "$OUT/corpus/$reader" "$OUT/artifacts/$reader"
  status=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$OUT/bin/fuzz-$reader" "$OUT/corpus/$reader" "$SEEDS/$reader" \
    -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -close_fd_mask=1 \
    -artifact_prefix="$OUT/artifacts/$reader/" >"$OUT/fuzz-$reader.log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$OUT/fuzz-$reader.log")
  echo "$reader: ${runs:-0} executions in ${SECONDS_EACH}s, exit $status"
  if [ "$status" != 0 ]; then tail -40 "$OUT/fuzz-$reader.log"; fi
  return "$status"
}

readers=""
for binary in "$OUT"/bin/fuzz-*; do
  [ -x "$binary" ] && readers="$readers ${binary##*/fuzz-}"
done

failed=0
running=0
pids=""
for reader in $readers; do
  run_one "$reader" >"$OUT/summary-$reader.txt" &
  pids="$pids $!"
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    for pid in $pids; do wait "$pid" || failed=1; done
    pids=""
    running=0
  fi
done
for pid in $pids; do wait "$pid" || failed=1; done

for reader in $readers; do cat "$OUT/summary-$reader.txt"; done
if [ "$failed" != 0 ]; then
  echo "run-fuzz: a fuzz target failed; its input is in $OUT/artifacts/" >&2
  exit 1
fi
