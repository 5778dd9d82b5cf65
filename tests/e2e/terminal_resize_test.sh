#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# A terminal too small for the console shows a notice instead; once large
# enough the console is drawn again, and the program went on meanwhile.
set -euo pipefail
binary=$(realpath "$1")
# shellcheck source=terminal_tmux_lib.sh
source "$(dirname "$0")/terminal_tmux_lib.sh"

resize() { tmux -L "$socket" resize-window -x "$1" -y "$2"; }
notice_shown() { screen_text | grep -q 'zu klein' && ! screen_text | grep -q 'Strecke'; }

start_program
wait_until "form" form_shown
keys 4
wait_until "4 typed" cells_are 10 53 58 "4-----"

resize 60 20
wait_until "notice in a small terminal" notice_shown
[ "$(pane_state | cut -d' ' -f3)" = 0 ] || fail "cursor shown over the notice"
keys 2
resize 80 24
sleep 0.1
notice_shown || fail "console drawn on 80 x 24"

resize 80 25
wait_until "form again, with the key typed while small" form_with_field "42----" 55
[ "$(screen_row 22 | sed 's/ *$//')" = "                  Jährliche Kraftfahrzeugsteuer   : ------ DM" ] ||
  fail "form not fully redrawn: '$(screen_row 22)'"

# Larger: the console is centred, still whole.
resize 100 31
# 100 x 31: 3 rows above, 10 columns left of the console.
centred_form() { [ "$(pane_state)" = "64 12 1 1" ] && screen_row 4 | grep -q '^ \{30\}M I R A N D O'; }
wait_until "centred form" centred_form
resize 80 25
wait_until "form at the top left again" form_shown
keys Escape
expect_end_with_status 0
echo "terminal resize test passed"
