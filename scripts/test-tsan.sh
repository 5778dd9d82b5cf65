#!/usr/bin/env bash
# The program's threads under ThreadSanitizer (in build-tsan/): the unit and
# headless tests, the real-clock note player, and the end-to-end tests of
# the real program in tmux and in a window on Xvfb. A race ends the run at
# once with its report.
set -euo pipefail
cd "$(dirname "$0")/.."

# Line tables only (-g1), as in scripts/test.sh. The program's code as
# optimised as in the other builds; the tests' own code, which the sanitizer
# makes the slowest to compile, less.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DAUTOKOSTEN_TEST_CODE_OPTIONS=-O1 \
  -DAUTOKOSTEN_WERROR=ON -DAUTOKOSTEN_TSAN=ON -DAUTOKOSTEN_TESTS=ON -DAUTOKOSTEN_WINDOW=ON >/dev/null
cmake --build build-tsan --target unit_tests autokosten autokosten_window spurious_ready late_wake

# Mesa's renderer is not instrumented: its races of its own are left out.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/sanitizer/tsan.supp"
export AUTOKOSTEN_E2E_TIME_FACTOR=3
ctest --test-dir build-tsan --output-on-failure -j "$((2 * $(nproc)))"
