#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# Every way out of the program in a real terminal (tmux) gives the terminal
# back: Ctrl+C (status 130 at once), SIGTERM, SIGHUP, a crash; Ctrl+Z and
# fg; and no terminal at all.
set -euo pipefail
binary=$(realpath "$1")
# shellcheck source=terminal_tmux_lib.sh
source "$(dirname "$0")/terminal_tmux_lib.sh"

# Standard input not a terminal: one line on stderr, status 2, nothing else.
for input in pipe null; do
  status=0
  if [ "$input" = pipe ]; then
    printf '1\r' | "$binary" >"$work/out" 2>"$work/err" || status=$?
  else
    "$binary" </dev/null >"$work/out" 2>"$work/err" || status=$?
  fi
  [ "$status" -eq 2 ] || fail "$input as input: status $status, expected 2; stderr: $(cat "$work/err")"
  if [ "$(wc -l <"$work/err")" -ne 1 ] || [ -s "$work/out" ]; then
    fail "$input as input: expected one line on stderr and nothing on stdout, got: $(cat "$work/out" "$work/err")"
  fi
done

start_program
wait_until "form" form_shown
# A run in the terminal does not load the window's display libraries.
if grep -q 'libSDL2\|autokosten-window' "/proc/$pid/maps"; then fail "window libraries loaded in the terminal"; fi
keys 1 C-c
expect_end_with_status 130

# Signals end the program the way they always do, after the terminal is back.
for signal in TERM:143 HUP:129 SEGV:139; do
  start_program
  wait_until "form" form_shown
  kill -s "${signal%%:*}" "$pid"
  expect_end_with_status "${signal##*:}"
done

# Ctrl+Z and fg in an interactive shell: the shell gets its terminal while
# the program is stopped; the program takes it back and redraws, with its
# state as it was.
start_program_as_job
wait_until "form" form_ready
keys 4
wait_until "4 typed" cells_are 10 53 58 "4-----"
keys C-z
stopped_in_shell() { screen_text | grep -q Stopped && shell_has_terminal; }
wait_until "stopped, the shell's screen back" stopped_in_shell
keys fg Enter
wait_until "form back after fg" form_with_field "4-----" 54
keys 2
wait_until "keys read again" field_is 10 "42----" 55
keys Escape
expect_end_with_status 0
echo "terminal exit test passed"
