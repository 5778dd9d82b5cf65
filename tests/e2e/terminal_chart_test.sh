#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# The worked example in a real terminal (tmux): the figures as real text, the
# bars as block characters standing at their heights, the prompt, and keys
# typed during the animation acted on in order once the prompt is up.
set -euo pipefail
binary=$(realpath "$1")
# shellcheck source=terminal_tmux_lib.sh
source "$(dirname "$0")/terminal_tmux_lib.sh"

blank=$(printf '%80s' '')
# Columns 7-67 of rows 4 and 6 (the frame's posts stand outside them).
row4=" 2290 DM${blank:0:10} 1440 DM${blank:0:10} 250 DM${blank:0:11} 600 DM"
row6=" 100 %${blank:0:12} 62.88 %${blank:0:10} 10.92 %${blank:0:10} 26.2 %"

# The animation takes about 4.8 s, longer than a default wait.
wait_long() { wait_until -t 15 "$@"; }
prompt_shown() { row_shows 9 'Neue Berechnung <J/N>\?'; }

type_worked_example() {
  for figure in 1000 8 1.50 300 250; do keys "$figure" Enter; done
}

# One letter per cell of the pane: Y where the cell is all yellow (a blank on
# yellow, or a full block in yellow), . elsewhere.
yellow_map() {
  tmux -L "$socket" capture-pane -p -e -N | perl -CS -ne '
    my ($fg, $bg, $out) = ("", "", "");
    chomp;
    while (length) {
      if (s/^\e\[([0-9;]*)m//) {
        my @p = split /;/, $1;
        while (@p) {
          my $c = shift @p;
          if ($c eq "" || $c == 0) { ($fg, $bg) = ("", ""); }
          elsif (($c == 38 || $c == 48) && @p && $p[0] == 2) {
            shift @p; my $rgb = join ",", splice(@p, 0, 3);
            if ($c == 38) { $fg = $rgb } else { $bg = $rgb }
          }
        }
      } else {
        s/^(.)//s;
        my $ch = $1;
        $out .= (($ch eq " " && $bg eq "255,255,85") || ($ch eq "\x{2588}" && $fg eq "255,255,85")) ? "Y" : ".";
      }
    }
    print "$out\n";'
}

# The rows on which columns $1-$2 are all yellow, as "first-last".
full_rows() {
  yellow_map | awk -v a="$1" -v b="$2" '
    { cells = substr($0, a, b - a + 1); if (cells ~ /^Y+$/ && length(cells) == b - a + 1) rows = rows (rows ? " " : "") NR }
    END { n = split(rows, r, " "); print (n ? r[1] "-" r[n] : "none") }'
}

start_program
wait_until "form" form_ready
type_worked_example
wait_long "the chart and the prompt" prompt_shown
cells_are 4 7 67 "$row4" || fail "the amounts on row 4"
cells_are 6 7 67 "$row6" || fail "the shares on row 6"
# Front faces: the text columns wholly inside each bar's front, and the rows
# wholly below its top (rows 149, 223, 327 and 297 of 350 pixels).
for bar in "7 18 12-25" "25 36 17-25" "43 54 25-25" "61 72 23-25"; do
  read -r first last rows <<<"$bar"
  same "rows all yellow in columns $first-$last" "$rows" "$(full_rows "$first" "$last")" || fail "the bar's front face"
done

keys j
wait_until "a fresh form after j" form_ready

# Typed while the bars still rise: the x is dropped, the j starts again.
type_worked_example
holds_for 1.5 "no prompt while the bars rise" not prompt_shown
keys x j
wait_long "a fresh form after the animation" form_ready

type_worked_example
wait_long "the prompt" prompt_shown
keys n
expect_end_with_status 0
echo "terminal chart test passed"
