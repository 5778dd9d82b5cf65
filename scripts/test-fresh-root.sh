#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/..
# The README's two commands as a new user on a fresh machine runs them: in
# a minimal root of a Debian release made with debootstrap, as root, with
# only git and sudo installed first, the repository is cloned and
#   scripts/run.sh   runs in a tmux pane (the form appears, Escape ends it)
#   scripts/test.sh  passes, with no standard input.
# Each stage's time is printed ("test-fresh-root: N s: stage"), test.sh's
# own steps' times with them.
# Usage: test-fresh-root.sh [RELEASE [COMMIT]]   (default bookworm, HEAD)
# Needs root and the machine's Debian mirror (or DEBIAN_MIRROR); takes
# as long as the test command and its installs, so scripts/test.sh does not
# run it.
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:-bookworm}
commit=$(git rev-parse --verify "${2:-HEAD}^{commit}")
[ "$(id -u)" -eq 0 ] || { echo "test-fresh-root: run as root (debootstrap, chroot)" >&2; exit 1; }
scripts/install-deps.sh root-test
source scripts/debian-root-lib.sh

started=$SECONDS
stage_start=$SECONDS
stage() {
  echo "test-fresh-root: $((SECONDS - stage_start)) s: $1"
  stage_start=$SECONDS
}

echo "test-fresh-root: Debian $release, commit $commit"
make_root "$release"
stage "debootstrap $release"
in_root apt-get install -y -q git sudo >"$root/tmp/git-sudo.log" 2>&1 || { cat "$root/tmp/git-sudo.log" >&2; exit 1; }
stage "apt-get install git sudo"
# The commit, from a repository in the root that the clone comes from.
git init -q --bare "$root/srv/autokosten.git"
git push -q "$root/srv/autokosten.git" "$commit:refs/heads/main"
git -C "$root/srv/autokosten.git" symbolic-ref HEAD refs/heads/main
in_root git clone -q /srv/autokosten.git /root/autokosten
stage "git clone"

terminal_in_root --prints-first 1800 sh -c 'cd /root/autokosten && exec scripts/run.sh'
stage "scripts/run.sh: the form shown, Escape ended it"
status=0
in_root sh -c 'cd /root/autokosten && exec scripts/test.sh' </dev/null || status=$?
stage "scripts/test.sh (status $status)"
echo "test-fresh-root: $((SECONDS - started)) s in all"
if [ "$status" -ne 0 ]; then
  # The root goes with the script: what the browser and screen-reader tests
  # wrote (their logs, the screen reader's own among them) is kept outside.
  kept=$(mktemp -d "/var/tmp/test-fresh-root-$release.XXXXXX")
  cp -r "$root/root/autokosten/build-test/web_output" "$kept/" 2>/dev/null || true
  echo "test-fresh-root: FAIL: scripts/test.sh ended with status $status on Debian $release (the web tests' output kept in $kept)" >&2
  exit 1
fi
echo "test-fresh-root: Debian $release: both commands passed"
