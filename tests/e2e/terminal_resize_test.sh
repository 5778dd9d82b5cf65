#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# A terminal too small for the console shows a notice with both sizes and
# the way out; keys typed meanwhile wait until the console can be shown
# again; the notice asks for 80 x 23, where the form fits without its two
# blank last rows. 80 x 24 shows the form without its blank last row and the
# chart without its first row, which holds only the posts' upper ends.
# Larger terminals show the console centred.
set -euo pipefail
binary=$(realpath "$1")
# shellcheck source=terminal_tmux_lib.sh
source "$(dirname "$0")/terminal_tmux_lib.sh"

resize() { tmux -L "$socket" resize-window -x "$1" -y "$2"; }
notice_shown() {
  row_is 1 "Das Fenster ist zu klein." && row_is 2 "Jetzt $1, nötig $2 Zeichen." && row_is 3 "Strg+C beendet." &&
    screen_lacks 'Strecke'
}

start_program
wait_until "form" form_shown
keys 4
wait_until "4 typed" cells_are 10 53 58 "4-----"

resize 60 20
wait_until "notice in a small terminal" notice_shown "60 x 20" "80 x 23"
cursor_hidden || fail "the cursor over the notice"
# Typed while the form cannot be seen: acts only once it is seen again.
keys 2
resize 80 24
wait_until "the form on 24 rows with the key typed while small" form_with_field "42----" 55
row_is 22 "                  Jährliche Kraftfahrzeugsteuer   : ------ DM" || fail "the form fully redrawn"
resize 60 20
wait_until "notice again" notice_shown "60 x 20" "80 x 23"
keys Escape
holds_for 1 "the program waiting behind the notice" program_running
resize 80 25
expect_end_with_status 0

# Ctrl+C still ends at once behind the notice.
start_program
wait_until "form" form_shown
resize 70 30
wait_until "notice in a narrow terminal" notice_shown "70 x 30" "80 x 23"
keys C-c
# (The full end check compares the terminal's modes, its size included.)
wait_until "program end" program_ended
same "exit status" 130 "$(cat "$work/status")" || fail "Ctrl+C behind the notice"
wait_until "the normal screen back" shell_has_terminal

# The worked example's chart on 24 rows: everything but its first row.
start_program
resize 80 24
wait_until "form on 24 rows" form_ready
for figure in 1000 8 1.50 300 250; do keys "$figure" Enter; done
prompt_on_row_8() { row_shows 8 'Neue Berechnung <J/N>\?'; }
wait_until -t 15 "the chart's prompt one row up" prompt_on_row_8
row_shows 1 'Gesamt +Benzin +Steuer +Versicherung' || fail "headings on the first row"
row_shows 24 '▁▕ +▌▁' || fail "the bars' feet and the base line on the last row"
# Larger: the console is centred, whole.
resize 100 31
# 100 x 31: 3 rows above, 10 columns left of the console.
centred_chart() { row_shows 12 '^ {11}▏ +Neue Berechnung' && row_shows 5 '^ {11}▏ +Gesamt'; }
wait_until "centred chart" centred_chart
resize 80 25
keys n
expect_end_with_status 0
echo "terminal resize test passed"
