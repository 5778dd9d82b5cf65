#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# The program inside GNU screen, itself in a tmux pane, with COLORTERM and
# TMUX inherited from the terminals around it as they are on a desktop.
# screen passes no 24-bit colour; the chart must come through it in colour.
# The outer tmux pane shows what screen sent on.
set -euo pipefail
binary=$(realpath "$1")
# shellcheck source=terminal_tmux_lib.sh
source "$(dirname "$0")/terminal_tmux_lib.sh"

export COLORTERM=truecolor
session="autokosten_screen_$$"
printf '%s\n' "env >$work/env" "\"$binary\" 2>$work/stderr" "echo \$? >$work/status" >"$work/run.sh"
# -c /dev/null: none of the user's screen settings.
tmux -L "$socket" -f /dev/null -u new-session -d -x 80 -y 25 "screen -c /dev/null -S $session bash $work/run.sh"
wait_until "form" form_shown
grep -q '^STY=' "$work/env" && grep -q '^TMUX=' "$work/env" && grep -q '^TERM=screen' "$work/env" ||
  fail "not the environment of screen inside tmux: $(grep -E '^(TERM|STY|TMUX|COLORTERM)=' "$work/env")"

for figure in 1000 8 1.50 300 250; do keys "$figure" Enter; done
prompt_shown() { screen_row 9 | grep -q 'Neue Berechnung <J/N>?'; }
wait_until "the prompt" prompt_shown 2>/dev/null || wait_until "the prompt" prompt_shown
# Row 15: the first bar's front (columns 7-18) in yellow, grid lines green.
row15=$(tmux -L "$socket" capture-pane -p -e | sed -n 15p)
yellow_front=$'\e[48;5;227m            '
green_grid=$'\e[38;5;34m'
[[ "$row15" == *"$yellow_front"* && "$row15" == *"$green_grid"* ]] ||
  fail "row 15 through screen not in colour: $(printf '%q' "$row15")"

keys n
wait_until "program end" test -s "$work/status"
[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status"); stderr: $(cat "$work/stderr")"
echo "terminal screen test passed"
