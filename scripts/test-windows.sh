#!/usr/bin/env bash
# Windows, under wine: the number, cost-model and clock tests cross-built
# with mingw-w64 (in build-windows/number-tests/), with the results of this
# machine's x87 arithmetic to match; then the program itself
# (scripts/build-windows.sh) typed at on a virtual X server
# (tests/e2e/wine_window_test.sh). wine runs in a prefix of this stage's own,
# build-windows/wine-prefix/, made at the first run.
# Usage: test-windows.sh [native build] (default build-test, which gives the
# glyph table, the glyph generator and the x87's results; scripts/test.sh
# builds it first).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows
native_build=${1:-build-test}
glyphs=$PWD/$native_build/src/console/screen/cp437_glyphs.cpp
make_glyphs=$PWD/$native_build/src/console/screen/make_glyphs
for file in "$glyphs" "$make_glyphs"; do
  [ -f "$file" ] || { echo "test-windows: $file missing: build $native_build first (scripts/test.sh does)" >&2; exit 1; }
done
fail() { echo "test-windows: FAIL: $*" >&2; exit 1; }

export WINEPREFIX=$PWD/build-windows/wine-prefix WINEDEBUG=-all
# No downloads of wine's .NET and browser engines, which nothing here needs.
export WINEDLLOVERRIDES="mscoree=;mshtml="
# Made whole or made again: a run stopped while making it leaves no marker.
# Each wine command gets a time limit, so a stuck one fails the stage.
# wineboot mostly waits on wine's start-up: it makes the prefix while the
# number tests and the program compile. A failed build still waits for it,
# so nothing of wine's is left running.
make_prefix() {
  rm -rf "$WINEPREFIX"
  local start=$SECONDS
  DISPLAY='' timeout 300 wineboot --init >build-windows/wineboot.log 2>&1 || { cat build-windows/wineboot.log >&2; fail "wineboot"; }
  timeout 300 wineserver --wait
  touch "$WINEPREFIX/made"
  echo "test-windows: wine prefix made in $((SECONDS - start)) s"
}
mkdir -p build-windows
prefix_maker=""
if [ ! -f "$WINEPREFIX/made" ]; then
  make_prefix >build-windows/wine-prefix.out 2>&1 &
  prefix_maker=$!
fi
trap '[ -z "$prefix_maker" ] || wait "$prefix_maker" || true' EXIT

AUTOKOSTEN_MAKE_GLYPHS=$make_glyphs scripts/build-windows.sh >/dev/null
out=build-windows/number-tests
cmake -S tests/cross -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
  -DAUTOKOSTEN_GLYPH_SOURCE="$glyphs" >/dev/null
nice cmake --build "$out" >"$out/build.log" 2>&1 || { cat "$out/build.log" >&2; fail "the number tests do not build"; }

if [ -n "$prefix_maker" ]; then
  status=0
  wait "$prefix_maker" || status=$?
  prefix_maker=""
  [ "$status" -eq 0 ] || { cat build-windows/wine-prefix.out >&2; exit 1; }
  cat build-windows/wine-prefix.out
fi

# Nothing to install beside the exe: every DLL it imports is one of
# Windows' own, as wine's system directory has them (no libstdc++,
# winpthread or SDL2 DLL).
for dll in $(x86_64-w64-mingw32-objdump -p build-windows/autokosten.exe | sed -n 's/^\tDLL Name: //p'); do
  find "$WINEPREFIX/drive_c/windows/system32" -maxdepth 1 -iname "$dll" | grep -q . ||
    fail "autokosten.exe imports $dll, which Windows does not have"
done

# The x87's results, where this machine has one, for the target to match bit
# for bit; elsewhere the recorded check is left out.
filter=()
if [ -x "$native_build/tests/x87_cases" ]; then
  "$native_build/tests/x87_cases" 50000 >build-windows/x87_cases.txt
  # As wine names the file: the Unix root is its drive Z:.
  windows_path=$PWD/build-windows/x87_cases.txt
  export AUTOKOSTEN_X87_CASES="Z:${windows_path//\//\\}"
else
  echo "test-windows: no x87 here: the Windows build is not checked against its recorded results"
  filter=(--gtest_filter=-RecordedX87Results.*)
fi
DISPLAY='' timeout 300 wine "$out/number_tests.exe" "${filter[@]}" >"$out/test.log" 2>&1 || { cat "$out/test.log" >&2; fail "number tests failed under wine"; }
recorded=$(awk '/recorded x87 results compared/ { n += $2 } END { print n + 0 }' "$out/test.log")
ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .*/\1/p' "$out/test.log")
passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\./\1/p' "$out/test.log")
echo "test-windows: $passed of $ran tests passed under wine ($recorded recorded x87 results matched)"

bash tests/e2e/wine_window_test.sh build-windows/autokosten.exe >build-windows/wine_window_test.log 2>&1 ||
  { cat build-windows/wine_window_test.log >&2; fail "the program under wine"; }
sed 's/^/test-windows: /' build-windows/wine_window_test.log
echo "test-windows: autokosten.exe, $(stat -c %s build-windows/autokosten.exe) bytes"
