#!/usr/bin/env bash
# Makes what a release publishes, in build-dist/: the source archive of
# the last commit, autokosten-<version>.tar.gz (the version of NEWS's newest
# entry), the Debian package, and the screenshot the AppStream metadata
# names, under the same path as in its address (screenshots/chart.png).
# Usage: make-release.sh [COMMIT]   (the archive's commit; default HEAD)
set -euo pipefail
cd "$(dirname "$0")/.."
commit=${1:-HEAD}
scripts/build-package.sh >/dev/null
deb=$(ls build-package/autokosten_*.deb)
name=autokosten-$(dpkg-deb -f "$deb" Version)
rm -rf build-dist
mkdir -p build-dist/screenshots
git archive --format=tar.gz --prefix="$name/" -o "build-dist/$name.tar.gz" "$commit"
cp "$deb" build-dist/
cp build-package/packaging/screenshots/chart.png build-dist/screenshots/
find build-dist -type f | sort
