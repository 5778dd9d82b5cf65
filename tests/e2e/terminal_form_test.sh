#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# The entry form and the entry field in a real terminal (tmux): the form as
# drawn, the cursor, the editing keys of the field, and Escape giving the
# shell back its terminal.
set -euo pipefail
binary=$(realpath "$1")
# shellcheck source=terminal_tmux_lib.sh
source "$(dirname "$0")/terminal_tmux_lib.sh"

shape_count() { grep -o $'\e\['"$1"' q' "$work/output" | wc -l; }
shapes_sent() { [ "$(shape_count "$1")" -ge "$2" ]; }

start_program
wait_until "the form with the cursor in the first field" cursor_at 10 53

# The form, row by row; every row written out to column 80 with explicit blanks.
blank=$(printf '%80s' '')
expected_row() {
  case $1 in
    1) echo "${blank:0:20}M I R A N D O - B E L T A V I G U N E S" ;;
    5) echo "${blank:0:30}(Jahresberechnung)" ;;
    10) echo "${blank:0:18}Monatlich zurückgelegte Strecke : ------ km" ;;
    13) echo "${blank:0:18}Benzinverbrauch pro 100 km      : ------ l" ;;
    16) echo "${blank:0:18}Preis pro ein Liter Benzin      : ------ DM" ;;
    19) echo "${blank:0:18}1/2 jährl. Versicherungsbeitrag : ------ DM" ;;
    22) echo "${blank:0:18}Jährliche Kraftfahrzeugsteuer   : ------ DM" ;;
    *) echo "" ;;
  esac
}
mapfile -t rows < <(screen_text)
[ "${#rows[@]}" -eq 25 ] || fail "${#rows[@]} rows captured"
for r in $(seq 1 25); do
  row=${rows[$((r - 1))]}
  [ "${#row}" -eq 80 ] || fail "row $r has ${#row} cells, not 80 written ones"
  text=${row%"${row##*[! ]}"}
  if [ "$r" -eq 3 ]; then
    # The notice: 29 characters in columns 26-54.
    if [ "${text:0:25}" != "${blank:0:25}" ] || [ "${#text}" -ne 54 ] || [ "${text:25:1}" = " " ]; then
      fail "row 3 is not a 29-character notice from column 26: '$text'"
    fi
  else
    same "row $r" "$(expected_row "$r")" "$text" || fail "the form as drawn"
  fi
done

# Light grey on black given explicitly, whatever the terminal's own colours.
tmux -L "$socket" capture-pane -p -e | head -n 1 | grep -q $'^\e\[38;2;170;170;170m\e\[48;2;0;0;0m ' ||
  fail "form not light grey on black: $(tmux -L "$socket" capture-pane -p -e | head -n 1 | cat -v)"

# Typing and Backspace.
keys 1 2 3 BSpace
wait_until "12- after 1 2 3 Backspace" field_is 10 "12----" 55

# Home, Delete.
keys Home
wait_until "Home to column 53" cursor_at 10 53
keys DC
wait_until "Delete under the cursor" field_is 10 "2-----" 53

# Insert: block cursor, and a digit goes in front.
keys IC
wait_until "block cursor in insert mode" shapes_sent 1 1
keys 9
wait_until "9 inserted" field_is 10 "92----" 54

# End, Insert back to overwrite (underline), Home, overwrite.
keys End
wait_until "End behind the text" cursor_at 10 55
keys IC
wait_until "underline cursor in overwrite mode" shapes_sent 3 2
keys Home 7
wait_until "7 overwrites" field_is 10 "72----" 54

# Letters, comma, minus, plus, blank and Tab are refused, and so are function
# and cursor keys, whose sequences must not leak digits into the field; the 5
# typed after them proves they have been read.
keys a , - + x Z Space Tab F1 F5 F12 Up Down PPage NPage End 5
wait_until "refused keys change nothing" field_is 10 "725---" 56

# Leaving the field in insert mode: the next field starts in overwrite mode.
keys IC
wait_until "insert mode again" shapes_sent 1 2
keys Enter
wait_until "second field" cursor_at 13 53
wait_until "underline cursor in the next field" shapes_sent 3 3
keys 1 2 Home 3
wait_until "overwrite mode in the second field" field_is 13 "32----" 54
cells_are 10 53 58 "725---" || fail "first field's figure not kept"

# Seven digits fill six cells.
keys Enter
wait_until "third field" cursor_at 16 53
keys 1 2 3 4 5 6 7
wait_until "six digits, cursor behind them" field_is 16 "123456" 59
holds_for 0.3 "the seventh digit refused" row_is 16 "${blank:0:18}Preis pro ein Liter Benzin      : 123456 DM"

# Escape clears the screen and ends the program with status 0.
keys Escape
expect_end_with_status 0
[ ! -s "$work/stderr" ] || fail "the program wrote to stderr"
echo "terminal form test passed"
