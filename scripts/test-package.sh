#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/..
# Checks the Debian package as built by scripts/build-package.sh: its
# contents, that dpkg-shlibdeps' dependencies cover every library the binary
# loads, lintian, the desktop entry, the AppStream metadata, the licence, the
# icons and the screenshot (and the README's copy of it, docs/chart.png);
# that it is built again byte for byte from its source archive; then installs the build with `cmake --install` into a
# temporary prefix and runs the installed binary on an Xvfb display (its
# window opens) and in tmux: the form appears and Escape ends it with
# status 0.
# scripts/test-package-root.sh installs the package itself into a fresh
# Debian root instead (slower, not part of scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/build-package.sh >/dev/null
deb=$(ls build-package/autokosten_*.deb)
# On the build's own file system: CPack counts the directories' sizes as the
# file system gives them into Installed-Size, so a package built again on
# another (a tmpfs /tmp, as Debian 13 has) differs there.
tmp=$(mktemp -d -p "$PWD/build-package")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "test-package: FAIL: $*" >&2; exit 1; }

# Contents: everything under /usr, and the pieces a user gets.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | sort >"$tmp/contents"
grep -qv '^/usr/' "$tmp/contents" && fail "files outside /usr: $(grep -v '^/usr/' "$tmp/contents")"
module=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/autokosten/autokosten-window.so
expected=(/usr/bin/autokosten "$module" /usr/share/applications/autokosten.desktop /usr/share/man/man1/autokosten.1.gz
  /usr/share/doc/autokosten/README.md /usr/share/doc/autokosten/copyright /usr/share/doc/autokosten/changelog.gz
  /usr/share/doc/autokosten/docs/using.md /usr/share/doc/autokosten/docs/chart.png
  /usr/share/metainfo/org.example.autokosten.metainfo.xml)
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
# AppStream: the metadata with its desktop entry and icons, as software
# centres read them, without even a pedantic hint. Offline, as Debian builds
# run: the screenshot is on the web only once a release is published.
# AppStream before 1.0 (Debian 12) does not know the <developer> block that
# 1.0 (Debian 13) wants in place of <developer_name>: that one hint is let
# through there, and only there.
appstreamcli validate-tree --pedantic --no-net "$tmp/root" >"$tmp/appstream" 2>&1 || true
older_appstream_hint='^$'
dpkg --compare-versions "$(dpkg-query -W -f='${Version}' appstream)" lt 1.0 &&
  older_appstream_hint='^ *I: [^ ]+:[0-9]+: unknown-tag developer$'
grep -Ev "$older_appstream_hint" "$tmp/appstream" | grep -Eq '^ *[EWIP]: |failed' &&
  fail "AppStream metadata: $(cat "$tmp/appstream")"

# The copyright file's licence is LICENSE's, word for word.
awk '/^License: Expat$/ {text = ""; next} {text = text $0 "\n"} END {printf "%s", text}' \
  "$tmp/root/usr/share/doc/autokosten/copyright" | sed 's/^ //; s/^\.$//' >"$tmp/licence"
sed -n '/^Permission/,$p' LICENSE | cmp -s - "$tmp/licence" ||
  fail "the copyright file's licence is not LICENSE's: $(sed -n '/^Permission/,$p' LICENSE | diff - "$tmp/licence")"

# Each icon is a PNG of its directory's size, the screenshot one of the size
# the AppStream metadata gives.
png_size() {
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"
}
for icon in "$tmp"/root/usr/share/icons/hicolor/*/apps/autokosten.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  actual=$(png_size "$icon")
  [ "$actual" = "$size" ] || fail "$icon is $actual"
done
screenshot_size=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/screenshots/chart.png</image>.*|\1x\2|p' \
  "$tmp"/root/usr/share/metainfo/*.metainfo.xml)
[ "$(png_size build-package/packaging/screenshots/chart.png)" = "$screenshot_size" ] ||
  fail "the screenshot is $(png_size build-package/packaging/screenshots/chart.png), the metadata says '$screenshot_size'"
# The README shows the same picture, kept in docs/.
python3 tests/scripts/same_png_pixels.py docs/chart.png build-package/packaging/screenshots/chart.png ||
  fail "docs/chart.png is not the screenshot the build draws"

# Reproducible: the source archive of the working tree, made as
# scripts/make-release.sh makes a release's, unpacked elsewhere and built
# again later with no SOURCE_DATE_EPOCH given, gives the same package to the
# byte. The working tree becomes a commit (untracked files too) through an
# index of its own, dated as the last commit, so nothing of the repository's
# state changes.
GIT_INDEX_FILE=$tmp/index git add -A
tree=$(GIT_INDEX_FILE=$tmp/index git write-tree)
working_tree=$(GIT_AUTHOR_NAME=test-package GIT_AUTHOR_EMAIL=test-package@localhost.invalid \
  GIT_COMMITTER_NAME=test-package GIT_COMMITTER_EMAIL=test-package@localhost.invalid \
  GIT_AUTHOR_DATE="$(git log -1 --format=%cD)" GIT_COMMITTER_DATE="$(git log -1 --format=%cD)" \
  git commit-tree -p HEAD -m "the working tree" "$tree")
scripts/make-release.sh "$working_tree" >/dev/null
release_deb=build-dist/$(basename "$deb")
mkdir "$tmp/source"
tar -xzf "build-dist/autokosten-$(dpkg-deb -f "$deb" Version).tar.gz" -C "$tmp/source"
(cd "$tmp"/source/autokosten-* && env -u SOURCE_DATE_EPOCH scripts/build-package.sh >/dev/null)
rebuilt_deb=$(ls "$tmp"/source/autokosten-*/build-package/autokosten_*.deb)
if ! cmp -s "$release_deb" "$rebuilt_deb"; then
  diffoscope --text - "$release_deb" "$rebuilt_deb" | head -n 200 >&2 || true
  fail "the package built again from the source archive differs (diffoscope above)"
fi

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
echo "test-package: 2 passed, 0 failed"
