#!/usr/bin/env bash
# Installs what is missing and builds the calculator as one self-contained
# web page: build-web/autokosten.html. The glyph generator is built natively
# first (in build-web/host/), since the WebAssembly build cannot run it,
# unless AUTOKOSTEN_MAKE_GLYPHS names one of a native build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web
# Debian's emcc finds its JavaScript optimiser only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

make_glyphs=${AUTOKOSTEN_MAKE_GLYPHS:-$PWD/build-web/host/src/console/screen/make_glyphs}
if [ -z "${AUTOKOSTEN_MAKE_GLYPHS:-}" ]; then
  cmake -S . -B build-web/host -G Ninja -DCMAKE_BUILD_TYPE=Release -DAUTOKOSTEN_WINDOW=OFF >/dev/null
  cmake --build build-web/host --target make_glyphs
fi
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release "-DAUTOKOSTEN_WERROR=${AUTOKOSTEN_WERROR:-OFF}" \
  "-DAUTOKOSTEN_MAKE_GLYPHS=$make_glyphs" >/dev/null
cmake --build build-web --target autokosten_page
echo "build-web/autokosten.html"
