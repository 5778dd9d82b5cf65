#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# Suspended and resumed, once or twice, and then ended by Ctrl+C, SIGTERM,
# SIGHUP, SIGQUIT or a crash: the program still gives the terminal back with
# its modes as the shell had them and the shell's screen as it left it; also
# when poll() calls the terminal readable with nothing to read just before.
# Usage: terminal_suspend_test.sh PROGRAM SPURIOUS_READY_PRELOAD
set -euo pipefail
binary=$(realpath "$1")
spurious_ready=$(realpath -e "$2")
# shellcheck source=terminal_tmux_lib.sh
source "$(dirname "$0")/terminal_tmux_lib.sh"

stopped_in_shell() { screen_text | grep -q Stopped && shell_has_terminal; }
# The whole of the shell's screen so far, wrapped lines joined, with the
# colours of what it shows and without blanks at the ends of lines and of the
# screen. The shell puts an empty line before its message on a stopped job,
# or not, as the timing goes: that line is left out.
shell_screen() {
  tmux -L "$socket" capture-pane -p -e -J -S - | sed 's/ *$//' |
    awk 'NF { if ($0 !~ /^\[1\]\+ /) while (empty-- > 0) print ""; print; empty = 0; next } { empty++ }'
}

# Ctrl+Z and fg, `rounds` times, with a key typed after each resume; the
# field keeps what was typed before. The shell's screen as the program found
# it is then known: what the shell showed before, and for each stop the
# shell's message and the fg typed at it.
suspend_and_resume() {
  local rounds=$1 typed=4 round stopped
  keys 4
  wait_until "4 typed" field_is 10 "4-----" 54
  expected_screen=$(printf '$ %s\nvorher\n$ %s' "$setup_line" "$job_line")
  for round in $(seq "$rounds"); do
    ${before_suspend:-}
    keys C-z
    wait_until "stopped ($round), the shell's screen back" stopped_in_shell
    stopped=$(tmux -L "$socket" capture-pane -p -J -S - | grep '^\[1\]+ *Stopped' | tail -n 1 | sed 's/ *$//')
    [[ $stopped =~ ^\[1\]\+\ +Stopped\ +(.*)$ ]] || fail "no job line in the shell's message '$stopped'"
    keys fg Enter
    wait_until "the form back after fg ($round)" form_with_field "$(printf '%-6s' "$typed" | tr ' ' -)" $((53 + ${#typed}))
    expected_screen+=$(printf '\n%s\n$ fg\n%s' "$stopped" "${BASH_REMATCH[1]}")
    typed+=$((round + 1))
    keys $((round + 1))
    wait_until "keys read again after fg ($round)" field_is 10 "$(printf '%-6s' "$typed" | tr ' ' -)" $((53 + ${#typed}))
  done
  expected_screen+=$'\nnachher\n$'
}

for rounds in 1 2; do
  for signal in INT TERM HUP QUIT SEGV; do
    start_program_as_job
    wait_until "form" form_ready
    suspend_and_resume "$rounds"
    if [ "$signal" = INT ]; then keys C-c; else kill -s "$signal" "$pid"; fi
    what="SIG$signal after $rounds suspend(s)"
    if sanitized_fault "$signal"; then
      wait_until "program end ($what)" program_ended
      grep -q DEADLYSIGNAL "$work/stderr" || fail "$what: the sanitizer's own handler did not run"
      wait_until "the shell's modes read after the end ($what)" test -s "$work/stty_after"
      expect_modes_as_before
    else
      expect_end_with_status $((128 + $(kill -l "$signal")))
    fi
    shell_screen_as_found() { same "the shell's screen" "$expected_screen" "$(shell_screen)"; }
    wait_until "$what: the shell's screen as the program found it" shell_screen_as_found
    shell_has_terminal || fail "$what: cursor hidden or alternate screen still on"
  done
done
# The kernel now and then wakes the program's poll() with the terminal
# readable and nothing to read, as the suspend character flushes the input.
# A blocking read there would hold the program until the next key, Ctrl+Z
# unheeded: the preload makes it happen before each Ctrl+Z.
readable_reports() { grep -c 'spurious_ready:' "$work/stderr" || true; }
more_readable_reports_than() { [ "$(readable_reports)" -gt "$1" ]; }
terminal_readable_with_nothing_to_read() {
  local before
  before=$(readable_reports)
  kill -s URG "$pid"
  wait_until "poll() to call the terminal readable with nothing to read" more_readable_reports_than "$before"
}
# Short names, so that the shell's screen holds all it is to be compared
# with; the address sanitizer's runtime must come first unless told otherwise.
ln -s "$spurious_ready" "$work/spurious_ready.so"
# shellcheck disable=SC2016
program_prefix="env LD_PRELOAD=./spurious_ready.so ${ASAN_OPTIONS:+'ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0' }"
before_suspend=terminal_readable_with_nothing_to_read
start_program_as_job
wait_until "form" form_ready
suspend_and_resume 2
keys C-c
expect_end_with_status 130
wait_until "the shell's screen as the program found it (readable with nothing to read)" shell_screen_as_found
echo "terminal suspend test passed"
