#!/usr/bin/env bash
# Fuzzes the terminal's key decoder, and the filter in front of it that takes
# the terminal's answers out, with libFuzzer (clang, in build-fuzz/)
# for a bounded time, from the seed inputs in tests/fuzz/terminal_keys_corpus.
# What the run finds on the way stays in a temporary directory; an input that
# breaks the decoder is kept in build-fuzz/ and named in the output.
# Usage: test-fuzz.sh [seconds]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

# Line tables only (-g1), as in scripts/test.sh.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DAUTOKOSTEN_FUZZ=ON -DAUTOKOSTEN_WINDOW=OFF >/dev/null
cmake --build build-fuzz --target terminal_keys_fuzz

found=$(mktemp -d)
log=build-fuzz/terminal_keys_fuzz.log
trap 'rm -rf "$found"' EXIT
status=0
build-fuzz/tests/fuzz/terminal_keys_fuzz -max_total_time="$seconds" -max_len=256 -timeout=5 \
  -artifact_prefix=build-fuzz/ "$found" tests/fuzz/terminal_keys_corpus >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  grep -v '^#[0-9]' "$log" | tail -n 60 >&2
  echo "FAIL: the key decoder fuzz target failed (status $status); whole log in $log" >&2
  exit 1
fi
grep -E '^Done [0-9]+ runs' "$log"
