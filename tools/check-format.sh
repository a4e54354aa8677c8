#!/bin/sh
# Fails when a C++ source differs from the layout of the project's .clang-format.
# tools/check-format.sh --fix rewrites the files in place instead.
set -e
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h' | grep -v '^tests/fuzz/corpus/')
if [ "$1" = "--fix" ]; then
  # shellcheck disable=SC2086
  clang-format -i $files
  exit 0
fi
# shellcheck disable=SC2086
if ! clang-format --dry-run --Werror $files; then
  echo "formatting differs from .clang-format: run tools/check-format.sh --fix" >&2
  exit 1
fi
