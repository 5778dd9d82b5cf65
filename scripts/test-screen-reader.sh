#!/usr/bin/env bash
# Runs the web page (build-web/autokosten.html, which scripts/test-web.sh
# builds) with a real screen reader: Orca at its default settings under
# Xvfb, in Chromium and in Firefox ESR, the keys typed as a user types them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
(cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
AUTOKOSTEN_PAGE=build-web/autokosten.html AUTOKOSTEN_WEB_OUTPUT=build-test/web_output \
  node --test tests/web/screen_reader_test.mjs
