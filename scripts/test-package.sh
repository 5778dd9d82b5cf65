#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/..
# Checks the Debian package as built by scripts/build-package.sh: its
# contents, that dpkg-shlibdeps' dependencies cover every library the binary
# loads, lintian, the desktop entry and the icons; then installs the build
# with `cmake --install` into a temporary prefix and runs the installed
# binary on an Xvfb display (its window opens) and in tmux: the form appears
# and Escape ends it with status 0.
# scripts/test-package-root.sh installs the package itself into a fresh
# Debian root instead (slower, not part of scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/build-package.sh >/dev/null
deb=$(ls build-package/autokosten_*.deb)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "test-package: FAIL: $*" >&2; exit 1; }

# Contents: everything under /usr, and the pieces a user gets.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | sort >"$tmp/contents"
grep -qv '^/usr/' "$tmp/contents" && fail "files outside /usr: $(grep -v '^/usr/' "$tmp/contents")"
module=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/autokosten/autokosten-window.so
expected=(/usr/bin/autokosten "$module" /usr/share/applications/autokosten.desktop /usr/share/man/man1/autokosten.1.gz
  /usr/share/doc/autokosten/README.md /usr/share/doc/autokosten/copyright /usr/share/doc/autokosten/changelog.gz)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/autokosten.png")
done
for file in "${expected[@]}"; do
  grep -qx "$file" "$tmp/contents" || fail "$file missing from the package"
done

# Dependencies: the control file's Depends is what dpkg-shlibdeps says for
# the package's programs and libraries now, and it names the package of every
# library they need.
dpkg-deb -x "$deb" "$tmp/root"
dpkg-deb -f "$deb" Depends >"$tmp/depends"
elf_files=()
while IFS= read -r -d '' file; do
  [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] && elf_files+=("$file")
done < <(find "$tmp/root" -type f -print0)
[ ${#elf_files[@]} -gt 0 ] || fail "no program in the package"
mkdir -p "$tmp/shlibdeps/debian"
touch "$tmp/shlibdeps/debian/control"
(cd "$tmp/shlibdeps" && dpkg-shlibdeps -O "${elf_files[@]}" 2>/dev/null) |
  sed -n 's/^shlibs:Depends=//p' >"$tmp/shlibdeps_result"
cmp -s "$tmp/depends" "$tmp/shlibdeps_result" ||
  fail "Depends '$(cat "$tmp/depends")' is not dpkg-shlibdeps' '$(cat "$tmp/shlibdeps_result")'"
sed 's/, /\n/g' "$tmp/depends" | cut -d' ' -f1 >"$tmp/depended"
# The package of a library file, under its path as loaded or as dpkg knows it
# (with or without the /usr of a merged /usr).
owner_of() {
  local path
  for path in "$1" "$(realpath "$1")" "${1#/usr}" "/usr$1"; do
    dpkg -S "$path" 2>/dev/null | head -n1 | cut -d: -f1 && return 0
  done
  return 1
}
for elf in "${elf_files[@]}"; do
  for library in $(objdump -p "$elf" | awk '$1 == "NEEDED" {print $2}'); do
    path=$(ldd "$elf" | awk -v l="$library" '$1 == l {print $3}')
    owner=$(owner_of "$path") || fail "no package holds $library ($path), needed by ${elf#"$tmp/root"}"
    grep -qxF "$owner" "$tmp/depended" || fail "$library ($owner) is not in Depends: $(cat "$tmp/depends")"
  done
done
echo "test-package: Depends: $(cat "$tmp/depends")"

# lintian: no errors and no warnings (what else it says is printed).
lintian_status=0
lintian --fail-on error,warning --info "$deb" >"$tmp/lintian" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$tmp/lintian" || true
[ "$lintian_status" -eq 0 ] || fail "lintian found errors or warnings"
desktop-file-validate "$tmp/root/usr/share/applications/autokosten.desktop" || fail "desktop entry"

# Each icon is a PNG of its directory's size.
for icon in "$tmp"/root/usr/share/icons/hicolor/*/apps/autokosten.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  actual=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$icon")
  [ "$actual" = "$size" ] || fail "$icon is $actual"
done

# The same tree from cmake --install, run from its temporary prefix.
cmake --install build-package --prefix "$tmp/prefix" >/dev/null
(cd "$tmp/prefix" && find . -type f | sed 's|^\.|/usr|' | sort) >"$tmp/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort >"$tmp/packaged"
cmp -s "$tmp/installed" "$tmp/packaged" || fail "cmake --install and the package differ: $(diff "$tmp/installed" "$tmp/packaged")"
binary=$tmp/prefix/bin/autokosten
# On a display it finds its window module in the installed tree.
scripts/check-window-opens.sh "$binary"
source tests/e2e/terminal_tmux_lib.sh
trap 'cleanup; rm -rf "$tmp"' EXIT
start_program
wait_until "form of the installed binary" form_ready
keys Escape
expect_end_with_status 0
echo "test-package: 1 passed, 0 failed"
