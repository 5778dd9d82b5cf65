#!/usr/bin/env bash
# Installs the Debian package the way a user would, on a machine that has
# nothing else: a minimal Debian 12 root made with debootstrap, where
# `apt-get install ./autokosten_*.deb` must pull in every library it needs.
# Then the installed program runs there in tmux: the form appears and Escape
# ends it with status 0. Needs root and the Debian mirror; takes minutes, so
# scripts/test.sh runs the lighter scripts/test-package.sh instead.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "test-package-root: run as root (debootstrap, chroot)" >&2; exit 1; }
scripts/install-deps.sh root-test
scripts/build-package.sh >/dev/null
deb=$(ls build-package/autokosten_*.deb)
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

root=$(mktemp -d)
unmount_all() {
  for mount in "$root/dev/pts" "$root/proc"; do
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
grep -E '^(Get|Setting up)' "$root/tmp/install.log" | cut -c1-100 | head -n 40
chroot "$root" dpkg-query -W -f='${Status}\n' autokosten | grep -q 'install ok installed'

# The program in the root, in a tmux pane outside it: tmux gives it its
# terminal, everything it loads comes from the root.
launcher=$(mktemp)
printf '#!/bin/sh\nexec chroot %q /usr/bin/autokosten\n' "$root" >"$launcher"
chmod +x "$launcher"
binary=$launcher
# shellcheck source=../tests/e2e/terminal_tmux_lib.sh
source tests/e2e/terminal_tmux_lib.sh
trap 'cleanup; rm -f "$launcher"; unmount_all; rm -rf "$root"' EXIT
# The root's own terminfo must know the terminal.
export TERM=xterm-256color
start_program
wait_until "form of the program installed in the root" form_ready
keys Escape
expect_end_with_status 0
echo "test-package-root: 1 passed, 0 failed"
