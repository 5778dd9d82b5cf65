#!/usr/bin/env bash
# Builds the Debian package build-package/autokosten_<version>_<arch>.deb
# with Debian's own compiler and linker flags (hardening included).
# Install it with: sudo apt-get install ./build-package/autokosten_*.deb
#
# scripts/build-package.sh arm64 (or armhf, or another Debian architecture
# with a cross compiler) cross-builds it for that architecture instead, in
# build-package-<arch>/: Debian's cross compiler, the target's libraries and
# their dependencies (dpkg-shlibdeps of the target), the terminal program
# without the window module, and the glyph generator built natively first
# (or the native one that AUTOKOSTEN_MAKE_GLYPHS names).
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-}
out=build-package
cross=()
if [ -n "$arch" ] && [ "$arch" != "$(dpkg --print-architecture)" ]; then
  scripts/install-deps.sh cross
  out=build-package-$arch
  # The glyph generator runs here: a native one given in AUTOKOSTEN_MAKE_GLYPHS, or one built first.
  make_glyphs=${AUTOKOSTEN_MAKE_GLYPHS:-$PWD/$out/host/src/console/screen/make_glyphs}
  if [ -z "${AUTOKOSTEN_MAKE_GLYPHS:-}" ]; then
    cmake -S . -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAUTOKOSTEN_WINDOW=OFF >/dev/null
    cmake --build "$out/host" --target make_glyphs >/dev/null
  fi
  # dpkg-buildflags, dpkg-shlibdeps and the toolchain file read the target from these.
  eval "$(dpkg-architecture -a "$arch" -s 2>/dev/null)"
  cross=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/debian-cross.cmake" -DAUTOKOSTEN_WINDOW=OFF
    -DAUTOKOSTEN_MAKE_GLYPHS="$make_glyphs" -DCPACK_DEBIAN_PACKAGE_ARCHITECTURE="$arch")
else
  scripts/install-deps.sh package
fi

# Reproducible: every file in the package is dated at the last commit (in a
# source archive, which has no history, at the commit it was made from).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" -ef . ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  else
    SOURCE_DATE_EPOCH=$(cat packaging/commit-time)
  fi
  export SOURCE_DATE_EPOCH
fi

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
# Installed under /usr, so the window module goes to Debian's multiarch
# library directory, /usr/lib/<triplet>/autokosten.
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=None -DAUTOKOSTEN_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "${cross[@]}" >/dev/null
cmake --build "$out"
rm -f "$out"/autokosten_*.deb
(cd "$out" && cpack -G DEB >/dev/null 2>&1)
ls "$out"/autokosten_*.deb
