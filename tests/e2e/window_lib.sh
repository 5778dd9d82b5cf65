# shellcheck shell=bash disable=SC2034 # the variables are for the caller
# Sourced, with the program's path, by the scripts that drive the window on
# a virtual X server of their own: their working directory, the golden
# images, the processes stopped at the end (the program, a compositor, Xvfb),
# failing with the program's stderr, X clients with a time limit, the
# program's clean end, pixel comparison, typing a figure.

binary=$(realpath "$1")
data=$(cd "$(dirname "$0")/../data" && pwd)
work=$(mktemp -d)
failures="$PWD/window_test_output"
program=""
compositor=""
xvfb=""

# shellcheck source=tests/e2e/xvfb_lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"

cleanup() {
  [ -n "$program" ] && stop "$program"
  [ -n "$compositor" ] && stop "$compositor"
  [ -n "$xvfb" ] && stop "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  trap - ERR
  echo "FAIL: $*" >&2
  if [ -s "$work/stderr" ]; then
    echo "--- program's stderr:" >&2
    head -c 4000 "$work/stderr" >&2
  fi
  exit 1
}
# A command that fails outside a check (set -e) still says where and what.
trap 'fail "command failed with status $? (line $LINENO): $BASH_COMMAND"' ERR

# Every X client gets a time limit: a stuck server fails the test at once.
xdotool() { timeout 10 /usr/bin/xdotool "$@"; }
import() { timeout 10 /usr/bin/import "$@"; }

# Waits up to $1 seconds for the program to end; its status must be $2 (0
# when not given) and it must have written nothing.
expect_clean_end() {
  local seconds=$1 expected=${2:-0} status=0
  for _ in $(seq $((seconds * 20))); do kill -0 "$program" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$program" 2>/dev/null && fail "still running ${seconds}s later"
  wait "$program" || status=$?
  program=""
  [ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected; stderr: $(cat "$work/stderr")"
  if [ -s "$work/stdout" ] || [ -s "$work/stderr" ]; then fail "output: $(cat "$work/stdout" "$work/stderr")"; fi
}

differing_pixels() {
  compare -metric AE "$1" "$2" null: 2>&1 || true
}

type_entry() {
  xdotool type --delay 20 "$1"
  xdotool key Return
}
