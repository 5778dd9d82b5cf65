#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/..
# Installs the Debian package the way a user would, on a machine that has
# nothing else: a minimal Debian 12 root made with debootstrap, where
# `apt-get install ./autokosten_*.deb` must pull in every library it needs.
# Then the installed program runs there in tmux (the form appears and Escape
# ends it with status 0) and on an Xvfb display (its window opens). After that, in the same root, the source is built
# with -DAUTOKOSTEN_WINDOW=OFF from the terminal build's packages alone (no
# libsdl2-dev, no libpng-dev) and that program is run the same way.
# Needs root and the Debian mirror of the machine's apt sources (or
# DEBIAN_MIRROR); takes minutes, so scripts/test.sh runs
# the lighter scripts/test-package.sh and scripts/test-terminal-build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "test-package-root: run as root (debootstrap, chroot)" >&2; exit 1; }
scripts/install-deps.sh root-test
scripts/build-package.sh >/dev/null
deb=$(ls build-package/autokosten_*.deb)
# The mirror this machine installs from, unless DEBIAN_MIRROR names another.
mirror=${DEBIAN_MIRROR:-$(scripts/debian-mirror.sh)}

root=$(mktemp -d)
unmount_all() {
  for mount in "$root/tmp/.X11-unix" "$root/dev/pts" "$root/proc"; do
    mountpoint -q "$mount" && umount "$mount"
  done
  return 0
}
trap 'unmount_all; rm -rf "$root"' EXIT

debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
  { tail -20 "$root.log" >&2; rm -f "$root.log"; exit 1; }
rm -f "$root.log"
mount -t proc proc "$root/proc"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"

cp "$deb" "$root/tmp/"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "./tmp/$(basename "$deb")" >"$root/tmp/install.log" 2>&1 ||
  { cat "$root/tmp/install.log" >&2; exit 1; }
echo "test-package-root: apt-get set up $(grep -c '^Setting up' "$root/tmp/install.log") packages with autokosten"
# shellcheck disable=SC2016 # dpkg-query's own field syntax
chroot "$root" dpkg-query -W -f='${Status}\n' autokosten | grep -q 'install ok installed'

# A program in the root, in a tmux pane outside it: tmux gives it its
# terminal, everything it loads comes from the root.
launcher=$(mktemp)
trap 'rm -f "$launcher"; unmount_all; rm -rf "$root"' EXIT
run_in_root() {
  printf '#!/bin/sh\nexec chroot %q %q\n' "$root" "$1" >"$launcher"
  chmod +x "$launcher"
  (
    binary=$launcher
    source tests/e2e/terminal_tmux_lib.sh
    # The root's own terminfo must know the terminal.
    export TERM=xterm-256color
    start_program
    wait_until "form of $1 in the root" form_ready
    keys Escape
    expect_end_with_status 0
  )
}
run_in_root /usr/bin/autokosten
# And in a window: the root sees the X server's sockets.
mkdir -p /tmp/.X11-unix "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
scripts/check-window-opens.sh chroot "$root" /usr/bin/autokosten
echo "test-package-root: the package installed by apt-get runs in the terminal and in a window"

# The terminal build from source, with no SDL2 or libpng headers in the root.
build_packages=(g++ cmake ninja-build pkg-config libncurses-dev zlib1g-dev console-setup-linux)
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "${build_packages[@]}" >"$root/tmp/build-deps.log" 2>&1 || { cat "$root/tmp/build-deps.log" >&2; exit 1; }
for absent in libsdl2-dev libpng-dev; do
  # shellcheck disable=SC2016 # dpkg-query's own field syntax
  if chroot "$root" dpkg-query -W -f='${Status}' "$absent" 2>/dev/null | grep -q 'install ok installed'; then
    echo "test-package-root: FAIL: $absent is installed in the root" >&2
    exit 1
  fi
done
mkdir "$root/src"
git ls-files --cached --others --exclude-standard -z |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -c | tar -x -C "$root/src"
chroot "$root" sh -c 'cd /src && cmake -S . -B build-terminal -G Ninja -DAUTOKOSTEN_WINDOW=OFF >/dev/null &&
  cmake --build build-terminal >/dev/null' || exit 1
run_in_root /src/build-terminal/autokosten
echo "test-package-root: 3 passed, 0 failed"
