# shellcheck shell=bash
# Shared by the terminal end-to-end tests: the real program in an 80 x 25
# tmux pane on a tmux server of its own, started from a small shell script
# that records the terminal modes before and after, the exit status and the
# program's pid. Sourced; expects $binary. A job's command may start with
# $program_prefix (say "env NAME=value "); a script's program gets the
# words of $program_arguments.
#
# Every failure says what was expected, what the screen showed instead (the
# pane row by row, the cursor, the program's stderr) and ends the script:
#   fail MESSAGE                    the check described by MESSAGE failed
#   wait_until [-t S] WHAT CMD...   CMD succeeds within S seconds (default 5)
#   holds_for S WHAT CMD...         CMD keeps succeeding for a pause of S
#                                   seconds: "nothing happens meanwhile"
# The checks below (cells_are, cursor_at, row_is, screen_is, row_shows...)
# keep what they expected and what they saw, for fail to print.
: "${binary:?the program to test}"
set -E

work=$(mktemp -d)
lib_dir=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
socket_base="autokosten_e2e_$$_${RANDOM}"
socket="${socket_base}_0"
starts=0
failed=""
export LC_ALL=C.UTF-8 TERM=${TERM:-xterm-256color}
unset DISPLAY WAYLAND_DISPLAY
# shellcheck source=tests/e2e/time_factor.sh
source "$lib_dir/time_factor.sh"

cleanup() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -z "$failed" ]; then echo "FAIL: ended with status $status" >&2; fi
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A command that fails outside a check (set -e) still says where and what.
trap 'fail "command failed with status $? (line $LINENO): $BASH_COMMAND"' ERR

# What the last failed check expected and what it saw instead.
expected=""
seen=""

# Compares one thing the screen shows; on a mismatch keeps both sides.
# Usage: same DESCRIPTION EXPECTED ACTUAL
same() {
  if [ "$2" = "$3" ]; then
    expected="" seen=""
    return 0
  fi
  expected="$1: '$2'" seen="'$3'"
  case "$2$3" in
    *$'\n'*) expected="$1" seen="otherwise (- expected, + shown):"$'\n'"$(diff <(echo "$2") <(echo "$3") | grep '^[<>]' | sed 's/^</-/; s/^>/+/')" ;;
  esac
  return 1
}

fail() {
  failed=1
  trap - ERR
  echo "FAIL: $*" >&2
  if [ -n "$expected" ]; then
    echo "  expected $expected" >&2
    echo "  screen shows $seen" >&2
  fi
  if tmux -L "$socket" has-session 2>/dev/null; then
    echo "--- pane, row by row:" >&2
    tmux -L "$socket" capture-pane -p -N 2>/dev/null | awk '{ printf "%2d|%s|\n", NR, $0 }' >&2 || true
    echo "--- cursor: $(cursor_description)" >&2
  fi
  if [ -s "$work/stderr" ]; then
    echo "--- program's stderr:" >&2
    head -c 4000 "$work/stderr" >&2
  fi
  exit 1
}

# Microseconds on the clock that bash keeps, for deadlines that do not drift
# with the time the checks take.
now_us() { echo "${EPOCHREALTIME/./}"; }
seconds_to_us() { awk -v s="$1" 'BEGIN { printf "%d", s * 1000000 }'; }

wait_until() {
  local seconds=5
  if [ "$1" = -t ]; then
    seconds=$2
    shift 2
  fi
  local what=$1
  shift
  seconds=$(stretched "$seconds")
  local deadline=$(($(now_us) + $(seconds_to_us "$seconds")))
  expected="" seen=""
  while :; do
    if "$@"; then
      expected="" seen=""
      return 0
    fi
    [ "$(now_us)" -lt "$deadline" ] || break
    sleep 0.02
  done
  fail "timed out after ${seconds}s waiting for: $what"
}

holds_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$(($(now_us) + $(seconds_to_us "$seconds")))
  expected="" seen=""
  while :; do
    "$@" || fail "during a pause of ${seconds}s, this stopped being true: $what"
    [ "$(now_us)" -lt "$deadline" ] || break
    sleep 0.02
  done
  expected="" seen=""
}

# Succeeds where the check it is given fails.
not() {
  if "$@"; then
    expected="the opposite of: $*" seen="it holds"
    return 1
  fi
  expected="" seen=""
}

# The program runs once the test has started recording the pane's output:
# from a script, in a subshell that becomes it (so $work/pid is its pid), or
# (start_program_as_job) as a job of an interactive shell, typed in as a user
# would, in job_wrapper.py's hands, which reads the modes right at the end.
start_program() { launch script; }
start_program_as_job() { launch job-control; }
launch() {
  # A server of its own for each run: a server still shutting down cannot
  # take a new session.
  tmux -L "$socket" kill-server 2>/dev/null || true
  starts=$((starts + 1))
  socket="${socket_base}_${starts}"
  rm -f "$work"/{go,pid,status,stderr,stty_before,stty_after,output}
  if [ "$1" = job-control ]; then
    # In $work, so that the lines typed stay short. The test knows them, to
    # know what the shell shows.
    # shellcheck disable=SC2034
    setup_line="ulimit -c 0; stty -a >stty_before; echo vorher"
    # shellcheck disable=SC2034
    job_line="python3 $lib_dir/job_wrapper.py pid status stty_after stderr ${program_prefix:-}\"$binary\""
    tmux -L "$socket" -f /dev/null -u new-session -d -x 80 -y 25 -c "$work" \
      "env HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i"
    tmux -L "$socket" pipe-pane -O "cat >>$work/output"
    # Each line typed at a prompt: typed ahead, the terminal would show it
    # twice, echoed and then by the shell.
    wait_until "the shell's prompt" prompt_waits
    keys "$setup_line" Enter
    wait_until "shell ready" test -s "$work/stty_before"
    wait_until "the shell's prompt after the first line" prompt_waits
    keys "$job_line" Enter
  else
    printf '%s\n' "while [ ! -e $work/go ]; do sleep 0.01; done" "ulimit -c 0; stty -a >$work/stty_before; echo vorher" \
      "( echo \$BASHPID >$work/pid; exec \"$binary\" ${program_arguments:-} 2>$work/stderr )" \
      "echo \$? >$work/status; stty -a >$work/stty_after; echo nachher" "exec sleep 600" >"$work/run.sh"
    tmux -L "$socket" -f /dev/null -u new-session -d -x 80 -y 25 "bash --norc --noprofile $work/run.sh"
    tmux -L "$socket" pipe-pane -O "cat >>$work/output"
    # A test may set a pane option first, e.g. tmux_option="alternate-screen off".
    # shellcheck disable=SC2086
    if [ -n "${tmux_option:-}" ]; then tmux -L "$socket" set-option -g $tmux_option; fi
    touch "$work/go"
  fi
  wait_until "program started" test -s "$work/pid"
  pid=$(cat "$work/pid")
}

# The interactive shell's prompt on the last line that shows anything.
prompt_waits() { same "the last line" "$" "$(screen_text | sed 's/ *$//' | grep . | tail -n 1)"; }
screen_text() { tmux -L "$socket" capture-pane -p -N; }
screen_row() { screen_text | sed -n "${1}p"; }
# Columns $2 to $3 (1-based) of row $1, counted in characters.
screen_cells() {
  local row
  row=$(screen_row "$1")
  echo "${row:$(($2 - 1)):$(($3 - $2 + 1))}"
}
pane_state() { tmux -L "$socket" display -p '#{cursor_x} #{cursor_y} #{cursor_flag} #{alternate_on}'; }
# The cursor as a reader would say it; arguments: 1-based row and column,
# whether it is shown, whether the alternate screen is on (1 or 0).
cursor_words() {
  local shown=shown screen="alternate screen"
  [ "$3" = 1 ] || shown=hidden
  [ "$4" = 1 ] || screen="normal screen"
  echo "row $1, column $2, $shown, $screen"
}
cursor_description() {
  local x y shown alternate
  read -r x y shown alternate < <(pane_state)
  cursor_words $((y + 1)) $((x + 1)) "$shown" "$alternate"
}
keys() { tmux -L "$socket" send-keys "$@"; }

cells_are() { same "row $1, columns $2-$3" "$4" "$(screen_cells "$1" "$2" "$3")"; }
# Row $1 with its trailing blanks taken off.
row_is() { same "row $1" "$2" "$(screen_row "$1" | sed 's/ *$//')"; }
# The whole pane as capture-pane -p gives it (trailing blanks trimmed).
screen_is() { same "the whole screen" "$1" "$(tmux -L "$socket" capture-pane -p)"; }
# Row $1 holds the extended regular expression $2.
row_shows() {
  local row
  row=$(screen_row "$1")
  if grep -qE -- "$2" <<<"$row"; then
    expected="" seen=""
    return 0
  fi
  expected="row $1 to show /$2/" seen="'$row'"
  return 1
}
# Somewhere on the pane, the extended regular expression $1 does (or does
# not) match.
screen_shows() {
  screen_text | grep -qE -- "$1" && { expected="" seen=""; return 0; }
  expected="the screen to show /$1/" seen="no such text (the pane is below)"
  return 1
}
screen_lacks() {
  screen_text | grep -qE -- "$1" || { expected="" seen=""; return 0; }
  expected="no /$1/ on the screen" seen="it is there (the pane is below)"
  return 1
}
# Cursor on row $1, column $2 (1-based), shown, alternate screen on.
cursor_at() { same "cursor" "$(cursor_words "$1" "$2" 1 1)" "$(cursor_description)"; }
cursor_hidden() { same "cursor shown" 0 "$(pane_state | cut -d' ' -f3)"; }
program_gone() { ! kill -0 "$pid" 2>/dev/null; }
program_running() {
  kill -0 "$pid" 2>/dev/null && return 0
  expected="the program still running" seen="it ended; status $(cat "$work/status" 2>/dev/null || echo unknown)"
  return 1
}
program_ended() { test -s "$work/status"; }
form_shown() { row_shows 1 'M I R A N D O' && row_shows 10 'Strecke'; }
form_ready() { form_shown && cursor_at 10 53; }
# The six cells of the field on row $1 read $2 and the cursor is in column $3.
field_is() { cells_are "$1" 53 58 "$2" && cursor_at "$1" "$3"; }
# The form, with the first field reading $1 and the cursor in column $2.
form_with_field() { form_shown && field_is 10 "$1" "$2"; }
shell_has_terminal() { same "cursor shown on the normal screen" "1 0" "$(pane_state | cut -d' ' -f3-)"; }
# The modes of the pane's terminal right now, as the shell saw them before.
modes_restored() { stty -F "$(tmux -L "$socket" display -p '#{pane_tty}')" -a | cmp -s - "$work/stty_before"; }

# In a sanitizer build the sanitizer's handler for faults was there first:
# it runs after ours has given the terminal back, and reports.
sanitized_fault() { [ -n "${ASAN_OPTIONS:-}${TSAN_OPTIONS:-}" ] && [[ " SEGV BUS FPE " == *" $1 "* ]]; }

# What a sanitizer build writes when it finds a fault; the program itself
# writes nothing there on a normal run.
sanitizer_report() { grep -qE 'Sanitizer|runtime error:' "$work/stderr" 2>/dev/null; }

# The modes the shell read after the end are those it read before the start.
expect_modes_as_before() {
  cmp -s "$work/stty_before" "$work/stty_after" ||
    fail "terminal modes changed: $(diff "$work/stty_before" "$work/stty_after" || true)"
}

# Waits for the end and checks the status and that the shell got its terminal
# back: same modes, normal screen, cursor shown, colours reset.
expect_end_with_status() {
  wait_until "program end" program_ended
  local status
  status=$(cat "$work/status")
  sanitizer_report && fail "the sanitizer reported a fault (exit status $status)"
  [ "$status" = "$1" ] || fail "exit status $status, expected $1"
  wait_until "shell output after the end" test -s "$work/stty_after"
  expect_modes_as_before
  wait_until "normal screen after the end" screen_shows_shell
  shell_has_terminal || fail "cursor hidden or alternate screen still on"
  # The shell's text after the end carries no colour of ours.
  tmux -L "$socket" capture-pane -p -e | grep -q $'^nachher$' ||
    fail "colours not reset: the shell's line reads '$(tmux -L "$socket" capture-pane -p -e | grep nachher | cat -v)'"
  # The user's cursor shape is given back.
  grep -q $'\e\[0 q' "$work/output" || fail "cursor shape not restored: no ESC [ 0 SP q in the program's output"
}

# A command that prints more than a screenful before the program starts (a
# build, say) scrolls the shell's first line away: then only the line after
# the end is looked for.
prints_before_program=false
screen_shows_shell() {
  local text
  text=$(screen_text)
  { $prints_before_program || grep -q '^vorher' <<<"$text"; } && grep -q '^nachher' <<<"$text" && return 0
  expected="the shell's lines 'vorher' and 'nachher' on the normal screen" seen="no such lines"
  return 1
}
