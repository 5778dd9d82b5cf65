#!/usr/bin/env bash
# Makes what a release publishes, in build-dist/: the source archive of
# the last commit, autokosten-<version>.tar.gz (the version of NEWS's newest
# entry), the Debian package, the Windows program with the README, the
# documents it points to (docs/) and the licence in
# autokosten-<version>-windows-x86_64.zip, and the screenshot the
# AppStream metadata names, under the same path as in its address
# (screenshots/chart.png).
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
# The Windows program in a zip of its own, its files dated at the commit.
scripts/build-windows.sh >/dev/null
zip_dir=build-dist/windows/$name
mkdir -p "$zip_dir"
cp -r build-windows/autokosten.exe README.md LICENSE docs "$zip_dir/"
find "$zip_dir" -mindepth 1 -exec touch -d "@$(git log -1 --format=%ct "$commit")" {} +
(cd build-dist/windows && python3 -m zipfile -c "../$name-windows-x86_64.zip" "$name")
rm -rf build-dist/windows
find build-dist -type f | sort
