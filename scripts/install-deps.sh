#!/usr/bin/env bash
# Installs the Debian packages the build needs that are not there yet.
# Usage: install-deps.sh run|package|test|root-test (each takes the ones before it
# too), web (only what the web page's build needs), cross (what the cross
# builds for other processors need, beside the test packages) or windows
# (what the Windows build and its test under wine need)
# Works on Debian 12 and 13. A package in an *_if_available list is left out,
# with a line in the log, where the release does not have it; the tests that
# need it skip it and say so.
set -euo pipefail

run_packages=(g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev libncurses-dev zlib1g-dev console-setup-linux)
package_packages=(dpkg-dev)
# The web page is built with emscripten, which runs on Node.js.
web_packages=(g++ cmake ninja-build pkg-config libncurses-dev zlib1g-dev console-setup-linux emscripten nodejs)
# The page's tests run in Chromium, driven from Node.js by a tool from npm.
# A Node.js that brings its own npm (as other distributors' packages do)
# cannot have Debian's npm besides.
web_test_packages=(chromium)
command -v npm >/dev/null || web_test_packages+=(npm)
test_packages=(lintian desktop-file-utils libgtest-dev libbenchmark-dev libmpfr-dev libgmp-dev tmux xvfb xdotool imagemagick libgl1-mesa-dri python3 perl
  xterm rxvt-unicode ncurses-term fonts-dejavu-core googletest python3-pyte screen locales "${web_packages[@]}" "${web_test_packages[@]}")
# The window on a Wayland compositor (weston) and on a German keyboard layout
# (setxkbmap).
test_packages+=(weston x11-xkb-utils)
# The terminals that show images, for the image test (foot under weston);
# numpy reads its screenshots. Debian 13 has no mlterm.
test_packages+=(konsole foot kitty python3-numpy)
test_packages_if_available=(mlterm)
# clang and its libFuzzer runtime, for the key decoder's fuzz stage: each
# release's own version
test_packages+=(clang libclang-rt-dev)
# The package's AppStream check, and what shows how two builds differ
test_packages+=(appstream diffoscope-minimal)
# The compiler cache that the Release build fills for the terminal-only one
test_packages+=(ccache)
# The page with a real screen reader: Orca on the accessibility bus, speaking
# through speech-dispatcher and espeak-ng, in Chromium and in Firefox ESR.
test_packages+=(orca at-spi2-core dbus speech-dispatcher speech-dispatcher-espeak-ng espeak-ng firefox-esr)

# Debian's cross compilers and qemu-user for the number tests on other
# processors; the target's libraries for the terminal program and its package
# on the two ARM architectures (libstdc++ of the target too, for
# dpkg-shlibdeps to name).
cross_architectures=(arm64 armhf)
cross_packages=(g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-i686-linux-gnu g++-s390x-linux-gnu qemu-user)
for arch in "${cross_architectures[@]}"; do cross_packages+=("libncurses-dev:$arch" "zlib1g-dev:$arch" "libstdc++6:$arch"); done

# The Windows program: mingw-w64's compilers in the posix thread model, SDL2's
# source package unpacked with dpkg-source, GoogleTest's sources for the
# number tests; wine runs them, the program under Xvfb (also on a German
# layout, set with setxkbmap).
# (wine64 is a package of its own on Debian 12; wine brings the 64-bit
# loader itself where it is not.)
windows_packages=(g++-mingw-w64-x86-64-posix dpkg-dev googletest wine xvfb xdotool x11-xkb-utils imagemagick python3)
windows_packages_if_available=(wine64)

packages=("${run_packages[@]}")
packages_if_available=()
case "${1:-run}" in
  run) ;;
  package) packages+=("${package_packages[@]}") ;;
  test) packages+=("${package_packages[@]}" "${test_packages[@]}")
    packages_if_available+=("${test_packages_if_available[@]}") ;;
  root-test) packages+=("${package_packages[@]}" "${test_packages[@]}" debootstrap)
    packages_if_available+=("${test_packages_if_available[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  cross) packages+=("${package_packages[@]}" "${test_packages[@]}" "${cross_packages[@]}")
    packages_if_available+=("${test_packages_if_available[@]}") ;;
  windows) packages+=("${windows_packages[@]}")
    packages_if_available+=("${windows_packages_if_available[@]}") ;;
  *) echo "usage: install-deps.sh run|package|test|root-test|web|cross|windows" >&2; exit 2 ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
wanted=()
for p in "${packages_if_available[@]}"; do installed "$p" || wanted+=("$p"); done
# The terminal tests run the program in a single-byte German locale.
need_locale=false
[[ "${1:-run}" == *test ]] && ! locale -a 2>/dev/null | grep -qx de_DE && need_locale=true
# Whether the release has a package is read from its package lists; where
# there are none yet (a fresh container) they are fetched first.
leave_out_what_release_lacks() {
  local p release
  release=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
  for p in "${wanted[@]}"; do
    if apt-cache policy "$p" 2>/dev/null | grep -q 'Candidate: [^(]'; then
      missing+=("$p")
    else
      echo "install-deps: $p left out: Debian $release does not have it" >&2
    fi
  done
  wanted=()
}
compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null && leave_out_what_release_lacks
[ ${#missing[@]} -eq 0 ] && [ ${#wanted[@]} -eq 0 ] && ! $need_locale && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root, or install sudo, to get: ${missing[*]} ${wanted[*]} (locale de_DE: $need_locale)" >&2; exit 1; }
  as_root=(sudo)
fi
# Another install may be running: wait for the package manager's locks
# rather than fail. apt-get waits for dpkg's lock when given a timeout, but
# apt-get update not for the lock of the package lists: it is tried again
# while another holds that.
lock_wait_seconds=120
# The console font package asks questions unless told not to.
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=$lock_wait_seconds")
update_package_lists() {
  local deadline=$((SECONDS + lock_wait_seconds)) messages status said=false
  messages=$(mktemp)
  while :; do
    status=0
    "${apt_get[@]}" update -qq 2>"$messages" || status=$?
    if [ "$status" -eq 0 ] || ! grep -q 'Could not get lock' "$messages" || [ "$SECONDS" -ge "$deadline" ]; then break; fi
    $said || echo "install-deps: another apt-get has the package lists; waiting" >&2
    said=true
    sleep 1
  done
  cat "$messages" >&2
  rm -f "$messages"
  return "$status"
}
lists_updated=false
if [ ${#wanted[@]} -gt 0 ]; then
  update_package_lists
  lists_updated=true
  leave_out_what_release_lacks
fi
if [ ${#missing[@]} -gt 0 ]; then
  # The other architectures' packages come from the same mirror once dpkg
  # knows the architectures (this brings the host's libc6 to their version).
  if [ "${1:-run}" = cross ]; then
    for arch in "${cross_architectures[@]}"; do
      dpkg --print-foreign-architectures | grep -qx "$arch" || "${as_root[@]}" dpkg --add-architecture "$arch"
    done
  fi
  $lists_updated || update_package_lists
  "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
if $need_locale; then "${as_root[@]}" localedef -i de_DE -f ISO-8859-1 de_DE; fi
