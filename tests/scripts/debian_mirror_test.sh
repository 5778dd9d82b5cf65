#!/bin/bash
# scripts/debian-mirror.sh on small apt directories: deb822 and one-line
# sources, the order apt reads them in, and what is not a release's mirror.
set -euo pipefail
finder="$(dirname "$0")/../../scripts/debian-mirror.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Usage: expect NAME MIRROR (empty: no mirror found, a failure), after the
# files of apt directory $work/NAME are written.
expect() {
  local got status=0
  got=$("$finder" "$work/$1" 2>"$work/$1.err") || status=$?
  if [ -z "$2" ]; then
    if [ "$status" -eq 0 ] || ! grep -q 'debian-mirror:' "$work/$1.err"; then
      echo "FAIL: $1: expected no mirror and a message, got '$got' (status $status)" >&2
      failures=$((failures + 1))
    fi
  elif [ "$status" -ne 0 ] || [ "$got" != "$2" ]; then
    echo "FAIL: $1: expected '$2', got '$got' (status $status): $(cat "$work/$1.err")" >&2
    failures=$((failures + 1))
  fi
}
apt_file() { mkdir -p "$(dirname "$work/$1")" && cat >"$work/$1"; }

# Debian 12's own layout, behind a disabled stanza and one for sources only;
# the last stanza ends without a blank line.
apt_file deb822/sources.list.d/debian.sources <<'SOURCES'
Types: deb
URIs: http://disabled.example/debian
Suites: bookworm
Enabled: no

Types: deb-src
URIs: http://sources.example/debian
Suites: bookworm

Types: deb
URIs: http://security.example/debian-security
Suites: bookworm-security
Components: main

Types: deb
# a comment inside the stanza
URIs: http://mirror.example/debian http://second.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
expect deb822 http://mirror.example/debian

apt_file one-line/sources.list <<'LIST'
# deb http://commented.example/debian bookworm main
deb http://security.example/debian-security bookworm-security main
deb-src http://sources.example/debian bookworm main

deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] https://mirror.example/debian/ bookworm main contrib
LIST
expect one-line https://mirror.example/debian/

# sources.list comes before sources.list.d, *.list and *.sources there in
# name order; other names are not apt's.
apt_file order/sources.list <<<'deb http://security.example/debian-security bookworm-security main'
apt_file order/sources.list.d/a.sources.disabled <<<$'Types: deb\nURIs: http://ignored.example/debian\nSuites: bookworm'
apt_file order/sources.list.d/b.list <<<'deb http://list.example/debian trixie main'
apt_file order/sources.list.d/c.sources <<<$'Types: deb\nURIs: http://later.example/debian\nSuites: bookworm'
expect order http://list.example/debian

apt_file none/sources.list.d/debian.sources <<<$'Types: deb\nURIs: http://security.example/debian-security\nSuites: bookworm-security'
expect none ""
mkdir -p "$work/empty"
expect empty ""

[ "$failures" -eq 0 ] || exit 1
echo "debian mirror test passed"
