#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/..
# Installs the Debian package the way a user would, on a machine that has
# nothing else: a minimal root of a Debian release (bookworm unless named;
# the package built here on Debian 12 must install on 13 too) made with
# debootstrap, where `apt-get install ./autokosten_*.deb` must pull in every
# library it needs. Then the installed program runs there in tmux (the form
# appears and Escape ends it with status 0) and on an Xvfb display (its
# window opens). After that, in the same root, the source is built with
# -DAUTOKOSTEN_WINDOW=OFF from the terminal build's packages alone (no
# libsdl2-dev, no libpng-dev) and that program is run the same way.
# Usage: test-package-root.sh [RELEASE]
# Needs root and the Debian mirror of the machine's apt sources (or
# DEBIAN_MIRROR); takes minutes, so scripts/test.sh runs
# the lighter scripts/test-package.sh and scripts/test-terminal-build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:-bookworm}
[ "$(id -u)" -eq 0 ] || { echo "test-package-root: run as root (debootstrap, chroot)" >&2; exit 1; }
scripts/install-deps.sh root-test
scripts/build-package.sh >/dev/null
deb=$(ls build-package/autokosten_*.deb)
source scripts/debian-root-lib.sh

make_root "$release"
cp "$deb" "$root/tmp/"
in_root apt-get install -y -q --no-install-recommends "./tmp/$(basename "$deb")" >"$root/tmp/install.log" 2>&1 ||
  { cat "$root/tmp/install.log" >&2; exit 1; }
echo "test-package-root: apt-get set up $(grep -c '^Setting up' "$root/tmp/install.log") packages with autokosten on Debian $release"
# shellcheck disable=SC2016 # dpkg-query's own field syntax
in_root dpkg-query -W -f='${Status}\n' autokosten | grep -q 'install ok installed'

terminal_in_root 30 /usr/bin/autokosten
# And in a window: the root sees the X server's sockets.
mkdir -p /tmp/.X11-unix "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
scripts/check-window-opens.sh chroot "$root" /usr/bin/autokosten
echo "test-package-root: the package installed by apt-get runs in the terminal and in a window"

# The terminal build from source, with no SDL2 or libpng headers in the root.
build_packages=(g++ cmake ninja-build pkg-config libncurses-dev zlib1g-dev console-setup-linux)
in_root apt-get install -y -q --no-install-recommends "${build_packages[@]}" >"$root/tmp/build-deps.log" 2>&1 ||
  { cat "$root/tmp/build-deps.log" >&2; exit 1; }
for absent in libsdl2-dev libpng-dev; do
  # shellcheck disable=SC2016 # dpkg-query's own field syntax
  if in_root dpkg-query -W -f='${Status}' "$absent" 2>/dev/null | grep -q 'install ok installed'; then
    echo "test-package-root: FAIL: $absent is installed in the root" >&2
    exit 1
  fi
done
mkdir "$root/src"
git ls-files --cached --others --exclude-standard -z |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -c | tar -x -C "$root/src"
in_root sh -c 'cd /src && cmake -S . -B build-terminal -G Ninja -DAUTOKOSTEN_WINDOW=OFF >/dev/null &&
  cmake --build build-terminal >/dev/null' || exit 1
terminal_in_root 30 /src/build-terminal/autokosten
echo "test-package-root: 3 passed, 0 failed"
