#!/usr/bin/env bash
# Other processors, under emulation: the number, cost-model and clock tests
# built statically with Debian's cross compilers for aarch64, armhf, i686 and
# s390x (big-endian) and run under qemu-user (in build-cross/<arch>/), with
# the results of this machine's x87 arithmetic to match; then the
# Debian package cross-built for arm64 and armhf (scripts/build-package.sh
# <arch>), checked by lintian, and its program run under qemu-user in tmux
# through the worked example: its screen must equal the native program's.
# Usage: test-cross.sh [native build] (default build-test, which gives the
# glyph table and the native program; scripts/test.sh builds it first).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cross
mkdir -p build-cross
native_build=${1:-build-test}
glyphs=$PWD/$native_build/src/console/screen/cp437_glyphs.cpp
native_program=$native_build/autokosten
for file in "$glyphs" "$native_program"; do
  [ -f "$file" ] || { echo "test-cross: $file missing: build $native_build first (scripts/test.sh does)" >&2; exit 1; }
done
fail() { echo "test-cross: FAIL: $*" >&2; exit 1; }

# The x87's results, where this machine has one, for every target to match
# bit for bit; elsewhere the recorded check is left out.
filter=()
if [ -x "$native_build/tests/x87_cases" ]; then
  "$native_build/tests/x87_cases" 50000 >build-cross/x87_cases.txt
  export AUTOKOSTEN_X87_CASES=$PWD/build-cross/x87_cases.txt
else
  echo "test-cross: no x87 here: the targets are not checked against its recorded results"
  filter=(--gtest_filter=-RecordedX87Results.*)
fi

# Debian architecture and qemu-user's name for its processor.
targets=("arm64 aarch64" "armhf arm" "i386 i386" "s390x s390x")
# Each target's tests run under qemu, on one processor, while the next
# target and then the packages compile on the others; their results are
# read in order after that.
runs=()
trap '[ ${#runs[@]} -eq 0 ] || kill "${runs[@]}" 2>/dev/null || true' EXIT
for target in "${targets[@]}"; do
  read -r arch processor <<<"$target"
  out=build-cross/$arch
  (
    eval "$(dpkg-architecture -a "$arch" -s 2>/dev/null)"
    cmake -S tests/cross -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/debian-cross.cmake" \
      -DAUTOKOSTEN_GLYPH_SOURCE="$glyphs" >/dev/null
    cmake --build "$out" >"$out/build.log" 2>&1 || { cat "$out/build.log" >&2; fail "$arch: the number tests do not build"; }
  )
  "qemu-$processor" "$out/number_tests" "${filter[@]}" >"$out/test.log" 2>&1 &
  runs+=("$!")
done

screen_of() { tests/e2e/worked_example_screen.sh "$@"; }

for target in "arm64 aarch64" "armhf arm"; do
  read -r arch processor <<<"$target"
  # The glyph generator of the native build, not one more of its own.
  AUTOKOSTEN_MAKE_GLYPHS=$PWD/$native_build/src/console/screen/make_glyphs scripts/build-package.sh "$arch" >/dev/null
  deb=$(ls "build-package-$arch"/autokosten_*_"$arch".deb)
  lintian_said=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian finds fault with $deb: $lintian_said"
  grep -v 'running with root privileges' <<<"$lintian_said" >&2 || true
  # The target's own loader and libraries from its Debian packages (-L /):
  # qemu's default, the cross compiler's libc, is another build than the
  # target's libc6 and hangs the program.
  printf '#!/bin/sh\nexec qemu-%s -L / %q "$@"\n' "$processor" "$PWD/build-package-$arch/autokosten" >"build-cross/run-$arch.sh"
  chmod +x "build-cross/run-$arch.sh"
done

for i in "${!targets[@]}"; do
  read -r arch processor <<<"${targets[$i]}"
  out=build-cross/$arch
  wait "${runs[$i]}" || { cat "$out/test.log" >&2; fail "$arch: number tests failed"; }
  recorded=$(awk '/recorded x87 results compared/ { n += $2 } END { print n + 0 }' "$out/test.log")
  ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .*/\1/p' "$out/test.log")
  passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\./\1/p' "$out/test.log")
  echo "test-cross: $arch: $passed of $ran tests passed under qemu-$processor ($recorded recorded x87 results matched)"
done
runs=()

# The worked example's screen, colours and all, of the native program and
# of the two under qemu, side by side: each mostly waits for its chart.
screen_of "$native_program" >build-cross/native_screen.txt &
screens=("$!")
for arch in arm64 armhf; do
  screen_of "build-cross/run-$arch.sh" 3 >"build-cross/${arch}_screen.txt" &
  screens+=("$!")
done
for screen in "${screens[@]}"; do
  wait "$screen" || fail "the worked example did not run through (its report above)"
done
for target in "arm64 aarch64" "armhf arm"; do
  read -r arch processor <<<"$target"
  cmp -s build-cross/native_screen.txt "build-cross/${arch}_screen.txt" ||
    fail "$arch: the worked example's screen differs from the native one: $(diff build-cross/native_screen.txt "build-cross/${arch}_screen.txt" | head -20)"
  echo "test-cross: $arch: $(basename "build-package-$arch"/autokosten_*_"$arch".deb) passes lintian; the worked example's screen under qemu-$processor equals the native one"
done
