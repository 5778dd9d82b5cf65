#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# A terminal too small for the console shows a notice instead; once large
# enough the console is drawn again, and the program went on meanwhile.
set -euo pipefail
binary=$(realpath "$1")
# shellcheck source=terminal_tmux_lib.sh
source "$(dirname "$0")/terminal_tmux_lib.sh"

resize() { tmux -L "$socket" resize-window -x "$1" -y "$2"; }
notice_shown() { screen_shows 'zu klein' && screen_lacks 'Strecke'; }

start_program
wait_until "form" form_shown
keys 4
wait_until "4 typed" cells_are 10 53 58 "4-----"

resize 60 20
wait_until "notice in a small terminal" notice_shown
cursor_hidden || fail "the cursor over the notice"
keys 2
resize 80 24
holds_for 1 "the notice, without the form, on 80 x 24" notice_shown

resize 80 25
wait_until "form again, with the key typed while small" form_with_field "42----" 55
row_is 22 "                  Jährliche Kraftfahrzeugsteuer   : ------ DM" || fail "the form fully redrawn"

# Larger: the console is centred, still whole.
resize 100 31
# 100 x 31: 3 rows above, 10 columns left of the console.
centred_form() { cursor_at 13 65 && row_shows 4 '^ {30}M I R A N D O'; }
wait_until "centred form" centred_form
resize 80 25
wait_until "form at the top left again" form_shown
keys Escape
expect_end_with_status 0
echo "terminal resize test passed"
