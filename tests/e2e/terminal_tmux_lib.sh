# shellcheck shell=bash
# Shared by the terminal end-to-end tests: the real program in an 80 x 25
# tmux pane on a tmux server of its own, started from a small shell script
# that records the terminal modes before and after, the exit status and the
# program's pid. Sourced; expects $binary.
: "${binary:?the program to test}"

work=$(mktemp -d)
socket_base="autokosten_e2e_$$_${RANDOM}"
socket="${socket_base}_0"
starts=0
export LC_ALL=C.UTF-8 TERM=${TERM:-xterm-256color}
unset DISPLAY WAYLAND_DISPLAY

cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if tmux -L "$socket" has-session 2>/dev/null; then
    echo "--- pane:" >&2
    tmux -L "$socket" capture-pane -p -N >&2 || true
    echo "--- cursor: $(pane_state)" >&2
  fi
  exit 1
}

# Polls a command for up to 5 seconds.
wait_until() {
  local what=$1
  shift
  for _ in $(seq 250); do
    "$@" && return 0
    sleep 0.02
  done
  fail "timed out waiting for: $what"
}

# The program runs in a subshell that becomes it (so $work/pid is its pid),
# once the test has started recording the pane's output: from a script, or
# (start_program_as_job) as a job of an interactive shell, typed in as a user
# would.
start_program() { launch script; }
start_program_as_job() { launch job-control; }
launch() {
  # A server of its own for each run: a server still shutting down cannot
  # take a new session.
  tmux -L "$socket" kill-server 2>/dev/null || true
  starts=$((starts + 1))
  socket="${socket_base}_${starts}"
  rm -f "$work"/{go,pid,status,stderr,stty_before,stty_after,output}
  local before="ulimit -c 0; stty -a >$work/stty_before; echo vorher"
  local program="( echo \$BASHPID >$work/pid; exec \"$binary\" 2>$work/stderr )"
  after="echo \$? >$work/status; stty -a >$work/stty_after; echo nachher"
  interactive=$1
  if [ "$interactive" = job-control ]; then
    tmux -L "$socket" -f /dev/null -u new-session -d -x 80 -y 25 \
      "env HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i"
    tmux -L "$socket" pipe-pane -O "cat >>$work/output"
    keys "$before" Enter
    wait_until "shell ready" test -s "$work/stty_before"
    keys "$program" Enter
  else
    printf '%s\n' "while [ ! -e $work/go ]; do sleep 0.01; done" "$before" "$program" "$after" "exec sleep 600" \
      >"$work/run.sh"
    tmux -L "$socket" -f /dev/null -u new-session -d -x 80 -y 25 "bash --norc --noprofile $work/run.sh"
    tmux -L "$socket" pipe-pane -O "cat >>$work/output"
    touch "$work/go"
  fi
  wait_until "program started" test -s "$work/pid"
  pid=$(cat "$work/pid")
}

screen_text() { tmux -L "$socket" capture-pane -p -N; }
screen_row() { screen_text | sed -n "${1}p"; }
# Columns $2 to $3 (1-based) of row $1, counted in characters.
screen_cells() {
  local row
  row=$(screen_row "$1")
  echo "${row:$(($2 - 1)):$(($3 - $2 + 1))}"
}
pane_state() { tmux -L "$socket" display -p '#{cursor_x} #{cursor_y} #{cursor_flag} #{alternate_on}'; }
keys() { tmux -L "$socket" send-keys "$@"; }

cells_are() { [ "$(screen_cells "$1" "$2" "$3")" = "$4" ]; }
# Cursor on row $1, column $2 (1-based), shown, alternate screen on.
cursor_at() { [ "$(pane_state)" = "$(($2 - 1)) $(($1 - 1)) 1 1" ]; }
program_gone() { ! kill -0 "$pid" 2>/dev/null; }
program_ended() { test -s "$work/status"; }
form_shown() { screen_row 1 | grep -q 'M I R A N D O' && screen_row 10 | grep -q 'Strecke'; }
form_ready() { form_shown && cursor_at 10 53; }
# The six cells of the field on row $1 read $2 and the cursor is in column $3.
field_is() { cells_are "$1" 53 58 "$2" && cursor_at "$1" "$3"; }
# The form, with the first field reading $1 and the cursor in column $2.
form_with_field() { form_shown && field_is 10 "$1" "$2"; }
shell_has_terminal() { [ "$(pane_state | cut -d' ' -f3-)" = "1 0" ]; }
# The modes of the pane's terminal right now, as the shell saw them before.
modes_restored() { stty -F "$(tmux -L "$socket" display -p '#{pane_tty}')" -a | cmp -s - "$work/stty_before"; }

# Waits for the end and checks the status and that the shell got its terminal
# back: same modes, normal screen, cursor shown, colours reset.
expect_end_with_status() {
  if [ "$interactive" = job-control ]; then
    wait_until "program end" program_gone
    keys "$after" Enter
  fi
  wait_until "program end" program_ended
  local status
  status=$(cat "$work/status")
  [ "$status" = "$1" ] || fail "exit status $status, expected $1; stderr: $(cat "$work/stderr")"
  wait_until "shell output after the end" test -s "$work/stty_after"
  cmp -s "$work/stty_before" "$work/stty_after" || fail "terminal modes changed: $(diff "$work/stty_before" "$work/stty_after")"
  wait_until "normal screen after the end" screen_shows_shell
  shell_has_terminal || fail "cursor hidden or alternate screen still on: $(pane_state)"
  # The shell's text after the end carries no colour of ours.
  tmux -L "$socket" capture-pane -p -e | grep -q $'^nachher$' || fail "colours not reset"
  # The user's cursor shape is given back.
  grep -q $'\e\[0 q' "$work/output" || fail "cursor shape not restored"
}

screen_shows_shell() { screen_text | grep -q '^vorher' && screen_text | grep -q '^nachher'; }
