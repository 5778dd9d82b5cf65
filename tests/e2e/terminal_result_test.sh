#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# The result stage in a real terminal (tmux): the graphics screen's texts as
# real text in their colours, the prompt that answers only "j" and "n", and
# the fresh form after "j".
set -euo pipefail
binary=$(realpath "$1")
# shellcheck source=terminal_tmux_lib.sh
source "$(dirname "$0")/terminal_tmux_lib.sh"

blank=$(printf '%80s' '')
invalid_row="${blank:0:30}Ungültige Eingabe!"
prompt_row="${blank:0:28}Neue Berechnung <J/N>?"

# Exactly the two texts, nothing else on the screen, no cursor.
result_screen=$(printf '\n\n\n\n\n\n%s\n\n%s\n' "$invalid_row" "$prompt_row"; printf '\n%.0s' $(seq 16))
only_result_texts() { screen_is "$result_screen" && cursor_hidden; }

start_program
wait_until "form" form_ready
first_form=$(screen_text)

keys Enter Enter Enter Enter Enter
wait_until "invalid-input message and prompt" only_result_texts
coloured=$(tmux -L "$socket" capture-pane -p -e)
grep -q $'\e\[38;2;255;255;255mUngültige Eingabe!' <<<"$coloured" ||
  fail "message not white (ESC [38;2;255;255;255m): row 7 is $(sed -n 7p <<<"$coloured" | cat -v)"
grep -q $'\e\[38;2;170;0;0mNeue Berechnung <J/N>?' <<<"$coloured" ||
  fail "prompt not red (ESC [38;2;170;0;0m): row 9 is $(sed -n 9p <<<"$coloured" | cat -v)"

# Upper case, Escape and Enter are no answer.
keys J N Escape Enter
unanswered() { program_running && only_result_texts; }
holds_for 0.5 "the prompt unanswered by J, N, Escape and Enter" unanswered

keys j
wait_until "the form again" form_ready
same "the form after j" "$first_form" "$(screen_text)" || fail "the form after j differs from the first one"

keys Enter Enter Enter Enter Enter
wait_until "prompt again" only_result_texts
keys n
expect_end_with_status 0
[ ! -s "$work/stderr" ] || fail "the program wrote to stderr"
echo "terminal result test passed"
