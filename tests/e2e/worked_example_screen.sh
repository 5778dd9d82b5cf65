#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# Types the worked example into the program in tmux and prints the pane,
# colours included, once the chart stands and the prompt is up; then answers
# "n" and checks the clean end. For comparing one build's screen with
# another's (scripts/test-cross.sh: a program under qemu-user against the
# native one). Usage: worked_example_screen.sh PROGRAM [time factor]
set -euo pipefail
binary=$(realpath "$1")
export AUTOKOSTEN_E2E_TIME_FACTOR=${2:-1}
# shellcheck source=terminal_tmux_lib.sh
source "$(dirname "$0")/terminal_tmux_lib.sh"

start_program
wait_until -t 10 "form" form_ready
for figure in 1000 8 1.50 300 250; do keys "$figure" Enter; done
# The bars rise for about 4.8 s before the prompt.
wait_until -t 15 "the chart and the prompt" row_shows 9 'Neue Berechnung <J/N>\?'
tmux -L "$socket" capture-pane -p -e -N
keys n
expect_end_with_status 0
