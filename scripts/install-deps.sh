#!/usr/bin/env bash
# Installs the Debian packages the build needs that are not there yet.
# Usage: install-deps.sh run|package|test|root-test (each takes the ones before it too)
set -euo pipefail

run_packages=(g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev libncurses-dev zlib1g-dev console-setup-linux)
package_packages=(dpkg-dev)
test_packages=(lintian desktop-file-utils libgtest-dev libbenchmark-dev libmpfr-dev libgmp-dev tmux xvfb xdotool imagemagick libgl1-mesa-dri python3 perl
  xterm fonts-dejavu-core emscripten nodejs googletest python3-pyte screen locales)

packages=("${run_packages[@]}")
case "${1:-run}" in
  run) ;;
  package) packages+=("${package_packages[@]}") ;;
  test) packages+=("${package_packages[@]}" "${test_packages[@]}") ;;
  root-test) packages+=("${package_packages[@]}" "${test_packages[@]}" debootstrap) ;;
  *) echo "usage: install-deps.sh run|package|test|root-test" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The terminal tests run the program in a single-byte German locale.
need_locale=false
[[ "${1:-run}" == *test ]] && ! locale -a 2>/dev/null | grep -qx de_DE && need_locale=true
[ ${#missing[@]} -eq 0 ] && ! $need_locale && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root, or install sudo, to get: ${missing[*]} (locale de_DE: $need_locale)" >&2; exit 1; }
  as_root=(sudo)
fi
if [ ${#missing[@]} -gt 0 ]; then
  # The console font package asks questions unless told not to.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if $need_locale; then "${as_root[@]}" localedef -i de_DE -f ISO-8859-1 de_DE; fi
