#!/usr/bin/env bash
# Builds the calculator for 64-bit Windows on Debian: build-windows/autokosten.exe,
# the window front-end linked in and everything linked statically, so it
# needs nothing beside it on Windows. SDL2, which Debian packages for no
# Windows target, is cross-built from Debian's own libsdl2 source package (the
# version this machine has installed), fetched through an apt configuration
# of this script's own that adds the source entry, so the machine's apt
# sources stay as they are. The built SDL2 is kept in
# ${AUTOKOSTEN_CACHE:-~/.cache/autokosten}/windows/ (outside the work tree, so
# fresh clones reuse it), one directory per SDL2 and compiler version.
# The glyph generator is a native build's: AUTOKOSTEN_MAKE_GLYPHS, or one
# built in build-windows/host/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows
root=$PWD
triplet=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64.cmake

# The source of the installed libsdl2-dev (its version without a binary
# rebuild's +bN).
read -r sdl_source sdl_version <<<"$(dpkg-query -W -f='${source:Package} ${source:Version}' libsdl2-dev)"
compiler_version=$("$triplet-gcc-posix" -dumpfullversion)
cache=${AUTOKOSTEN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/autokosten}/windows
prefix=$cache/sdl2-$sdl_version-gcc-$compiler_version
mkdir -p "$cache"

# Two runs at once (a test beside a build) build SDL2 once.
exec 9>"$cache/lock"
flock 9
if [ ! -f "$prefix/lib/pkgconfig/sdl2.pc" ]; then
  echo "build-windows: cross-building SDL2 $sdl_version into $prefix" >&2
  # shellcheck source=/dev/null
  . /etc/os-release
  apt_dir=$cache/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(scripts/debian-mirror.sh) $VERSION_CODENAME main" \
    >"$apt_dir/sources.list"
  apt_get=(apt-get -qq -o APT::Sandbox::User=root -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
  "${apt_get[@]}" update
  work=$(mktemp -d "$cache/build.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && "${apt_get[@]}" source "$sdl_source=$sdl_version" >"$work/source.log" 2>&1) ||
    { cat "$work/source.log" >&2; exit 1; }
  source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$sdl_source-*")
  cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; exit 1; }
  nice cmake --build "$work/build" >"$work/build.log" 2>&1 || { tail -50 "$work/build.log" >&2; exit 1; }
  # Whole or not at all: an interrupted build leaves no half prefix.
  DESTDIR=$work/stage cmake --install "$work/build" >/dev/null
  rm -rf "$prefix"
  mv "$work/stage$prefix" "$prefix"
fi
flock -u 9

make_glyphs=${AUTOKOSTEN_MAKE_GLYPHS:-$root/build-windows/host/src/console/screen/make_glyphs}
if [ -z "${AUTOKOSTEN_MAKE_GLYPHS:-}" ]; then
  cmake -S . -B build-windows/host -G Ninja -DCMAKE_BUILD_TYPE=Release -DAUTOKOSTEN_WINDOW=OFF >/dev/null
  cmake --build build-windows/host --target make_glyphs >/dev/null
fi
# pkg-config's answers stay in CMake's cache: a build against another SDL2
# starts afresh.
grep -qsx "AUTOKOSTEN_WINDOWS_PREFIX:PATH=$prefix" build-windows/CMakeCache.txt || rm -f build-windows/CMakeCache.txt
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DAUTOKOSTEN_WINDOWS_PREFIX="$prefix" "-DAUTOKOSTEN_WERROR=${AUTOKOSTEN_WERROR:-ON}" \
  -DAUTOKOSTEN_MAKE_GLYPHS="$make_glyphs" >/dev/null
nice cmake --build build-windows --target autokosten
echo "build-windows/autokosten.exe"
