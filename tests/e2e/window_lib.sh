# shellcheck shell=bash disable=SC2034 # the variables are for the caller
# Sourced, with the program's path, by the scripts that drive the window on
# a virtual X server of their own: their working directory, the golden
# images, the processes stopped at the end (the program, a compositor, Xvfb),
# failing with the program's stderr, X clients with a time limit, the
# program's clean end, pixel comparison with the pictures a golden image
# stands for, typing a figure.

binary=$(realpath "$1")
data=$(cd "$(dirname "$0")/../data" && pwd)
work=$(mktemp -d)
failures="$PWD/window_test_output"
program=""
compositor=""
xvfb=""

# shellcheck source=tests/e2e/xvfb_lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"
# shellcheck source=tests/e2e/time_factor.sh
. "$(dirname "${BASH_SOURCE[0]}")/time_factor.sh"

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

# Waits up to $1 seconds of an idle machine for the program to end; its status
# must be $2 (0 when not given) and it must have written nothing.
expect_clean_end() {
  local seconds=$1 expected=${2:-0} status=0
  for _ in $(seq $(($(stretched "$seconds") * 20))); do kill -0 "$program" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$program" 2>/dev/null && fail "still running ${seconds}s later"
  wait "$program" || status=$?
  program=""
  [ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected; stderr: $(cat "$work/stderr")"
  if [ -s "$work/stdout" ] || [ -s "$work/stderr" ]; then fail "output: $(cat "$work/stdout" "$work/stderr")"; fi
}

differing_pixels() {
  compare -metric AE "$1" "$2" null: 2>&1 || true
}

# Prints the pictures the window may show for golden image $1, one a line:
# the image itself and, where that screen waits with its cursor blinking,
# the image with the cursor lit, so that a shot matches in either phase of
# the blink. (Shots taken at a steady pace can keep step with the blinking
# and catch only one phase for many seconds.) The entry form's cursor waits
# in the entry field's first cell, row 10 column 53, on lines 6-7 of the
# cell's 8, which are its pixel rows 10-13 of 14, in the cell's light grey.
golden_pictures() {
  echo "$data/$1.png"
  if [ "$1" = entry_form ]; then
    convert "$data/$1.png" \( -size 8x4 xc:'#AAAAAA' \) -geometry +416+136 -composite "$work/$1.lit.png"
    echo "$work/$1.lit.png"
  fi
}

# Makes the window's view of each picture of golden image $1 with command
# $2 (given the picture and the file to write): $work/expected.0.png, the
# image itself, and on.
expected_pictures() {
  local picture count=0
  rm -f "$work"/expected.*.png
  for picture in $(golden_pictures "$1"); do
    "$2" "$picture" "$work/expected.$count.png"
    count=$((count + 1))
  done
}

# Whether shot $1 is exactly one of the expected pictures.
shows_expected_picture() {
  local expected
  for expected in "$work"/expected.*.png; do
    [ "$(differing_pixels "$1" "$expected")" = 0 ] && return 0
  done
  return 1
}

type_entry() {
  xdotool type --delay 20 "$1"
  xdotool key Return
}
