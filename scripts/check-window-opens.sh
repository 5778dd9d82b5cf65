#!/usr/bin/env bash
# Starts a program command on a fresh Xvfb display and checks that it opens
# a visible window, says nothing on stderr, and ends with status 0 when
# Escape is typed into the window. Used by the package checks on installed
# trees:  check-window-opens.sh COMMAND [ARGUMENT...]
set -euo pipefail
work=$(mktemp -d)
xvfb=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-window-opens: FAIL: $*" >&2; exit 1; }
xdotool() { timeout 10 /usr/bin/xdotool "$@"; }

# shellcheck source=tests/e2e/xvfb_lib.sh
. "$(dirname "$0")/../tests/e2e/xvfb_lib.sh"
start_xvfb 1024x768x24

"$@" >"$work/stdout" 2>"$work/stderr" &
program=$!
window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --pid "$program" --name . 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  kill -0 "$program" 2>/dev/null || fail "ended without a window; stderr: $(cat "$work/stderr")"
  sleep 0.05
done
[ -n "$window" ] || fail "no window appeared; stderr: $(cat "$work/stderr")"
# No window manager: the key goes to the window under the pointer, the
# centred one.
xdotool key Escape
status=0
for _ in $(seq 200); do kill -0 "$program" 2>/dev/null || break; sleep 0.05; done
kill -0 "$program" 2>/dev/null && fail "still running 10 s after Escape"
wait "$program" || status=$?
program=""
[ "$status" -eq 0 ] || fail "exit status $status; stderr: $(cat "$work/stderr")"
[ ! -s "$work/stderr" ] || fail "wrote on stderr: $(cat "$work/stderr")"
echo "check-window-opens: window shown, Escape ended it with status 0"
