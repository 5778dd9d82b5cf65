#!/usr/bin/env bash
# Builds the Debian package build-package/autokosten_<version>_<arch>.deb
# with Debian's own compiler and linker flags (hardening included).
# Install it with: sudo apt-get install ./build-package/autokosten_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
# Installed under /usr, so the window module goes to Debian's multiarch
# library directory, /usr/lib/<triplet>/autokosten.
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=None -DAUTOKOSTEN_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-package
rm -f build-package/autokosten_*.deb
(cd build-package && cpack -G DEB >/dev/null 2>&1)
ls build-package/autokosten_*.deb
