#!/usr/bin/env bash
# Builds the number and cost-model tests as WebAssembly with emscripten and
# runs them under Node.js (in build-wasm/): the same results where long
# double is not the 80-bit format.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-wasm
mkdir -p "$out/gtest" "$out/objects"
# Debian's emcc finds its JavaScript optimiser only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

flags=(-std=c++20 -O2 -ffp-contract=off -fno-fast-math)
# The native build's warnings; clang's -Wconversion also takes in the sign
# conversions, which g++'s leaves out.
warnings=(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Wold-style-cast -Werror)
gtest=/usr/src/googletest/googletest

# The console layer and the cost model as a library the tests take what
# they reach from; the glyph table is the one the native build made from the
# console fonts (scripts/test.sh builds it first).
native_build=${1:-build-test}
glyphs=$native_build/src/console/screen/cp437_glyphs.cpp
[ -f "$glyphs" ] || { echo "test-wasm: $glyphs missing: build $native_build first (scripts/test.sh does)" >&2; exit 1; }
# The wake-up descriptors (wake_fd_*.cpp) are each one system's, and no
# front-end of the page sleeps in poll(); its clock sleeps as POSIX's, not
# as Windows' (*_windows.cpp).
shopt -s extglob
library_sources=(src/console/*.cpp src/console/{numbers,text,screen}/*.cpp src/console/runtime/!(wake_fd_*|*_windows).cpp
  src/flow/cost_model.cpp "$glyphs")
test_sources=(tests/extended_float_test.cpp tests/number_text_test.cpp tests/cost_model_test.cpp)

# Compiles side by side, as many at a time as there are processors; the
# first that fails ends the script.
compiling=0
compile() {  # source object extra-flags...
  local source=$1 object=$2
  shift 2
  [ "$object" -nt "$source" ] && [ "$(find src tests -newer "$object" -name '*.h' | head -1)" = "" ] && return
  if [ "$compiling" -ge "$(nproc)" ]; then
    wait -n
    compiling=$((compiling - 1))
  fi
  em++ "${flags[@]}" "$@" -c "$source" -o "$object" &
  compiling=$((compiling + 1))
}

# GoogleTest's own code only runs the tests and reports on them: unoptimised.
for unit in gtest-all gtest_main; do
  compile "$gtest/src/$unit.cc" "$out/gtest/$unit.o" -O0 -I"$gtest/include" -I"$gtest"
done
objects=("$out/gtest/gtest-all.o" "$out/gtest/gtest_main.o")
library_objects=()
for source in "${library_sources[@]}" "${test_sources[@]}"; do
  object="$out/objects/$(basename "${source%.cpp}").o"
  compile "$source" "$object" "${warnings[@]}" -Isrc -Itests -I"$gtest/include"
  case "$source" in
    tests/*) objects+=("$object") ;;
    *) library_objects+=("$object") ;;
  esac
done
while [ "$compiling" -gt 0 ]; do
  wait -n
  compiling=$((compiling - 1))
done
rm -f "$out/console.a"
emar rcs "$out/console.a" "${library_objects[@]}"
# SINGLE_FILE: the loader that fetches a separate .wasm file does not run under this Node.
# The 5 MiB stack that emscripten gave up to 3.1.2x unless told: some tests
# keep a whole screen model on it, and newer ones give 64 KiB.
em++ "${flags[@]}" -sSINGLE_FILE -sALLOW_MEMORY_GROWTH -sTOTAL_STACK=5MB "${objects[@]}" "$out/console.a" -o "$out/number_tests.js"
echo "test-wasm: long double here has $(em++ -dM -E -x c++ /dev/null | sed -n 's/^#define __LDBL_MANT_DIG__ //p') significand bits"
node "$out/number_tests.js"
