#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors (in build-test/)
# and runs every test; then runs the unit and headless tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer (in build-sanitize/); then
# checks the Debian package, the build without the window, the number tests
# as WebAssembly under Node.js and the web page in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAUTOKOSTEN_WERROR=ON -DAUTOKOSTEN_TESTS=ON >/dev/null
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DAUTOKOSTEN_WERROR=ON \
  -DAUTOKOSTEN_SANITIZE=ON -DAUTOKOSTEN_TESTS=ON >/dev/null
cmake --build build-sanitize --target unit_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE e2e

scripts/test-package.sh
scripts/test-terminal-build.sh
scripts/test-wasm.sh build-test
scripts/test-web.sh
