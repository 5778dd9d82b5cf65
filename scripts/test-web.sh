#!/usr/bin/env bash
# Builds the web page (warnings as errors) and runs its tests in headless
# Chromium, the page opened from disk and served from 127.0.0.1, against the
# pictures of the native program. Needs the native test build in build-test/
# (scripts/test.sh makes it first) for those pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
AUTOKOSTEN_WERROR=ON AUTOKOSTEN_MAKE_GLYPHS=$PWD/build-test/src/console/screen/make_glyphs scripts/build-web.sh
cmake --build build-test --target reference_picture
(cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
# One file after the other: each runs its pages side by side in one browser,
# and two browsers at once would crowd the pacing the tests measure.
AUTOKOSTEN_PAGE=build-web/autokosten.html AUTOKOSTEN_REFERENCE=build-test/tests/reference_picture \
  AUTOKOSTEN_WEB_OUTPUT=build-test/web_output node --test --test-concurrency=1 tests/web/page_test.mjs tests/web/touch_test.mjs
