#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/..
# The terminal-only build (-DAUTOKOSTEN_WINDOW=OFF) as on a machine without
# SDL2 or libpng: pkg-config is made to deny knowing them, the build must
# still succeed, the binary must not load SDL2, and it must show the form in
# tmux and end with status 0 on Escape. Built as Release (-O3 -DNDEBUG), a
# packager's configuration, with warnings as errors. Builds into
# build-terminal-check/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
mkdir -p build-terminal-check
denying=$PWD/build-terminal-check/pkg-config-without-window
cat >"$denying" <<'WRAPPER'
#!/bin/sh
for argument in "$@"; do
  case $argument in sdl2* | libpng*) exit 1 ;; esac
done
exec pkg-config "$@"
WRAPPER
chmod +x "$denying"
# The files it shares with the Release build of scripts/test.sh come out of
# that build's compiler cache: a cached object is one compiled from the same
# source, headers and flags by the same compiler.
export CCACHE_DIR=${CCACHE_DIR:-$PWD/build-ccache} CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
cmake -S . -B build-terminal-check -G Ninja -DCMAKE_BUILD_TYPE=Release -DAUTOKOSTEN_WINDOW=OFF -DAUTOKOSTEN_WERROR=ON \
  -DPKG_CONFIG_EXECUTABLE="$denying" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build build-terminal-check
binary=$PWD/build-terminal-check/autokosten
if ldd "$binary" | grep -Eq 'libSDL2|libpng'; then
  echo "test-terminal-build: FAIL: the terminal build loads $(ldd "$binary" | grep -Eo 'lib(SDL2|png)[^ ]*')" >&2
  exit 1
fi
source tests/e2e/terminal_tmux_lib.sh
start_program
wait_until "form of the terminal build" form_ready
keys Escape
expect_end_with_status 0
echo "test-terminal-build: 1 passed, 0 failed"
