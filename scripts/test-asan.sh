#!/usr/bin/env bash
# Every test once more against a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-sanitize/): the unit and headless
# tests, the real-clock note player, and the end-to-end tests of the real
# program in tmux and under Xvfb. Leak detection stays on; only the system
# libraries named in tests/sanitizer/lsan.supp are exempt.
set -euo pipefail
cd "$(dirname "$0")/.."

# Line tables only (-g1), as in scripts/test.sh.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DAUTOKOSTEN_WERROR=ON \
  -DAUTOKOSTEN_SANITIZE=ON -DAUTOKOSTEN_TESTS=ON >/dev/null
cmake --build build-sanitize --target unit_tests autokosten spurious_ready late_wake

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
# The sanitized program is slower to start and to draw.
export AUTOKOSTEN_E2E_TIME_FACTOR=3
ctest --test-dir build-sanitize --output-on-failure -j "$((2 * $(nproc)))"
