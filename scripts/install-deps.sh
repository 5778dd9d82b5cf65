#!/usr/bin/env bash
# Installs the Debian packages the build needs that are not there yet.
# Usage: install-deps.sh run|test
set -euo pipefail

run_packages=(g++ cmake ninja-build pkg-config libsdl2-dev libncurses-dev zlib1g-dev console-setup-linux)
test_packages=(libpng-dev libgtest-dev libbenchmark-dev libmpfr-dev libgmp-dev tmux xvfb xdotool imagemagick libgl1-mesa-dri python3 perl)

packages=("${run_packages[@]}")
[ "${1:-run}" = test ] && packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root, or install sudo, to get: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
# The console font package asks questions unless told not to.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
