#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors (in build-test/)
# and runs every test; builds the program as Release (in build-release/);
# then runs the tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, and under ThreadSanitizer, fuzzes the
# terminal's key decoder for 30 seconds, and checks the Debian package, the
# build without the window (as Release), the number tests as WebAssembly
# under Node.js and on other processors under qemu-user (with the program
# and its package for arm64 and armhf), the Windows program and its number
# tests under wine, the web page in headless Chromium, and the page with a
# real screen reader in Chromium and Firefox ESR.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each step's time in the log, to see where the time goes: before each
# command of this script, and before it ends, the one before is reported.
step=""
step_start=$SECONDS
report_step() {
  [ -z "$step" ] || echo "test.sh: $((SECONDS - step_start)) s: $step" >&2
  step=$1
  step_start=$SECONDS
}
trap 'trap - DEBUG' EXIT
trap 'report_step "$BASH_COMMAND"' DEBUG
scripts/install-deps.sh test
jobs=$(nproc)

# The test builds here and in the sanitizer and fuzz stages carry line
# tables only (-g1): backtraces and the sanitizers' reports still name each
# frame, inlined ones too, with its file and line, and the code is the same;
# what a debugger needs beyond that (variables, types) took about a third of
# the compile time of the heaviest files.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DAUTOKOSTEN_WERROR=ON -DAUTOKOSTEN_TESTS=ON >/dev/null
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j "$((2 * jobs))"
# What a packager builds: Release (-O3 -DNDEBUG), the window module too,
# warnings as errors; the tests are not built again. Its objects go into a
# compiler cache in build-ccache/ (paths taken relative to the build
# directory), where scripts/test-terminal-build.sh finds all but one of its
# own: the same files with the same flags. Nothing else uses the cache.
export CCACHE_DIR=$PWD/build-ccache CCACHE_BASEDIR=$PWD
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DAUTOKOSTEN_WERROR=ON \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build build-release

# The same tests under the sanitizers.
scripts/test-asan.sh
scripts/test-tsan.sh

# The Windows program that the release archive holds is made with the glyph
# generator of the test build, as scripts/test-windows.sh makes it later, not
# with one more of its own.
AUTOKOSTEN_MAKE_GLYPHS=$PWD/build-test/src/console/screen/make_glyphs scripts/test-package.sh
scripts/test-terminal-build.sh
scripts/test-wasm.sh build-test
# The key decoder fuzzed, on one processor for a fixed time, beside the
# other processors' tests, which run one emulator at a time; its output
# follows theirs.
mkdir -p build-fuzz
scripts/test-fuzz.sh >build-fuzz/test-fuzz.out 2>&1 &
fuzz=$!
scripts/test-cross.sh build-test
fuzz_status=0
wait "$fuzz" || fuzz_status=$?
cat build-fuzz/test-fuzz.out
[ "$fuzz_status" -eq 0 ]
scripts/test-windows.sh build-test
scripts/test-web.sh
scripts/test-screen-reader.sh
