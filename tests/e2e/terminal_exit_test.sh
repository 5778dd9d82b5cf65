#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# Every way out of the program in a real terminal (tmux) gives the terminal
# back: Ctrl+C (status 130 at once), SIGTERM, SIGHUP, a crash; Ctrl+Z and
# fg; and no terminal at all. --help and --version answer and end, with a
# terminal or without; any other argument is refused.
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

# --help and --version need no terminal, and no display either (one that
# cannot be opened would be said on stderr): the answer on stdout, status 0.
version=$(awk 'NR == 1 { print $2 }' "$(dirname "$0")/../../NEWS")
for option in --help --version; do
  status=0
  DISPLAY=:9999 "$binary" "$option" </dev/null >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 0 ] || fail "$option without a terminal: status $status, expected 0; stderr: $(cat "$work/err")"
  [ ! -s "$work/err" ] || fail "$option wrote on stderr: $(cat "$work/err")"
done
same "--version's first line" "autokosten $version" "$(head -n 1 "$work/out")" || fail "--version"
DISPLAY=:9999 "$binary" --help </dev/null >"$work/out"
same "--help's first line" "Aufruf: autokosten [--help | --version]" "$(head -n 1 "$work/out")" || fail "--help"
# Any other argument: one line on stderr naming it, with the way to --help,
# and status 2, whatever comes with it.
for arguments in "-h" "--hilfe" "--help extra" "eins zwei"; do
  status=0
  # shellcheck disable=SC2086
  "$binary" $arguments </dev/null >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "arguments '$arguments': status $status, expected 2"
  refused=${arguments#--help }
  same "arguments '$arguments': stderr" "autokosten: Unbekanntes Argument \"${refused%% *}\"; \"autokosten --help\" zeigt, was das Programm annimmt." "$(cat "$work/err")" || fail "refusal"
  [ ! -s "$work/out" ] || fail "arguments '$arguments': something on stdout: $(cat "$work/out")"
done

# In a terminal the same: the answer or the refusal, and the terminal not
# touched (no escape sequence, the modes as they were).
for program_arguments in --version --bunt; do
  start_program
  wait_until "program end ($program_arguments)" program_ended
  wait_until "the shell's line after the end" screen_shows_shell
  expect_modes_as_before
  if grep -q $'\e' "$work/output"; then fail "$program_arguments: escape sequences written: $(cat -v "$work/output")"; fi
  if [ "$program_arguments" = --version ]; then
    same "status" 0 "$(cat "$work/status")" || fail "--version in a terminal"
    row_is 2 "autokosten $version" || fail "--version in a terminal"
  else
    same "status" 2 "$(cat "$work/status")" || fail "--bunt in a terminal"
    grep -q '^autokosten: Unbekanntes Argument "--bunt"' "$work/stderr" || fail "--bunt in a terminal: stderr: $(cat "$work/stderr")"
  fi
done
program_arguments=""

start_program
wait_until "form" form_shown
# A run in the terminal does not load the window's display libraries.
if grep -q 'libSDL2\|autokosten-window' "/proc/$pid/maps"; then fail "window libraries loaded in the terminal"; fi
keys 1 C-c
expect_end_with_status 130

# Every signal whose default ends the process ends it that way, after the
# terminal is back; the restore text starts with CAN, which ends a sequence
# the signal may have cut short. A sanitizer reports a fault after us.
for signal in TERM HUP SEGV USR1 USR2 ALRM VTALRM PROF XCPU XFSZ PIPE SYS TRAP QUIT ABRT BUS FPE ILL; do
  start_program
  wait_until "form" form_shown
  kill -s "$signal" "$pid"
  if sanitized_fault "$signal"; then
    wait_until "program end" program_ended
    grep -q DEADLYSIGNAL "$work/stderr" || fail "SIG$signal: the sanitizer's own handler did not run"
    wait_until "the normal screen back" shell_has_terminal
  else
    expect_end_with_status $((128 + $(kill -l "$signal")))
  fi
  grep -q $'\x18\e\[0m' "$work/output" || fail "SIG$signal: no CAN before the restore text"
done

# Without a second screen (a terminal with it turned off, as screen and
# xterm can be) the program's last, blank screen is what stays, and the
# shell goes on at its top: after Escape in the form and after "n".
tmux_option="alternate-screen off"
for way_out in form chart; do
  start_program
  form_on_the_only_screen() { form_shown && same "cursor and screen" "52 9 1 0" "$(pane_state)"; }
  wait_until "form" form_on_the_only_screen
  if [ $way_out = chart ]; then
    for figure in 1000 8 1.50 300 250; do keys "$figure" Enter; done
    prompt_shown() { row_shows 9 'Neue Berechnung <J/N>\?'; }
    wait_until -t 15 "the prompt" prompt_shown
    keys n
  else
    keys 4 Escape
  fi
  wait_until "program end" program_ended
  shell_at_top() { row_is 1 nachher && same "the rest of the screen" "" "$(screen_text | sed 1d | tr -d ' \n')"; }
  wait_until "the screen blank after the end ($way_out), the shell at its top" shell_at_top
done
tmux_option=""

# Another program writes on the terminal (a message, a background job):
# the next change still lands where it belongs, and Ctrl+L, no key of the
# program, draws everything anew.
start_program
wait_until "form" form_ready
printf '\r\n\nNachricht von root: Wartung um 12 Uhr\r\n' >"$(tmux -L "$socket" display -p '#{pane_tty}')"
wait_until "the message on the screen" screen_shows 'Nachricht von root'
keys 7
wait_until "7 in the field" field_is 10 "7-----" 54
keys C-l
wait_until "the message gone after Ctrl+L" screen_lacks 'Nachricht'
form_with_field "7-----" 54 || fail "the form after Ctrl+L"
keys 5
wait_until "Ctrl+L typed nothing" field_is 10 "75----" 55
keys Escape
expect_end_with_status 0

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
