#!/usr/bin/env bash
# Installs what is missing, builds the calculator into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAUTOKOSTEN_TESTS=OFF \
  -DAUTOKOSTEN_WERROR=OFF -DAUTOKOSTEN_SANITIZE=OFF >/dev/null
cmake --build build --target autokosten
exec ./build/autokosten
