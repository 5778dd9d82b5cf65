#!/bin/bash
# The terminal front-end in xterm under a virtual X server of its own. With
# the VT340 terminal id xterm shows sixel images: after the worked example the
# screenshot, read back to 640 x 350 through the cell geometry, shows the
# golden chart pixel for pixel outside the text cells, and xterm's own text
# dump shows the figures in those cells. The small-terminal notice, "j"
# (the form), "n" and Ctrl+C leave no trace of the image. With xterm's default id
# the same chart comes in block characters, and so it does inside tmux in the
# VT340 xterm. Needs Xvfb, xterm, the DejaVu fonts, xdotool, ImageMagick,
# python3, tmux.
set -euo pipefail
[ -n "${AUTOKOSTEN_E2E_DEBUG:-}" ] && set -x

binary=$(realpath "$1")
data=$(cd "$(dirname "$0")/../data" && pwd)
work=$(mktemp -d)
failures="$PWD/terminal_sixel_test_output"
terminal=""
xvfb=""
stage=setup
tmux_socket="autokosten_sixel_$$_${RANDOM}"

# shellcheck source=tests/e2e/xvfb_lib.sh
. "$(dirname "$0")/xvfb_lib.sh"

cleanup() {
  tmux -L "$tmux_socket" kill-server 2>/dev/null || true
  [ -n "$terminal" ] && stop "$terminal"
  [ -n "$xvfb" ] && stop "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/dump" ]; then echo "--- screen text:" >&2; cat "$work/dump" >&2; fi
  [ -s "$work/stderr" ] && { echo "--- stderr:" >&2; cat "$work/stderr" >&2; }
  if [ -s "$work/shot.png" ]; then mkdir -p "$failures"; cp "$work/shot.png" "$failures/$stage.png"; echo "screenshot: $failures/$stage.png" >&2; fi
  exit 1
}

start_xvfb 1024x768x24

xdotool() { timeout 10 /usr/bin/xdotool "$@"; }
import() { timeout 10 /usr/bin/import "$@"; }

# The program starts directly, or through what $work/launcher says.
: >"$work/launcher"

# The shell in the terminal records the terminal's size in cells and pixels,
# runs the program (in the terminal, not in a window of its own) and stays.
cat >"$work/run.sh" <<SH
python3 -c 'import fcntl, struct, sys, termios; print(*struct.unpack("HHHH", fcntl.ioctl(0, termios.TIOCGWINSZ, bytes(8))))' >$work/size
echo vorher
env -u DISPLAY -u WAYLAND_DISPLAY -u AUTOKOSTEN_GRAPHICS LC_ALL=C.UTF-8 \$(cat $work/launcher) "$binary" 2>$work/stderr
echo \$? >$work/status
echo nachher
exec sleep 600
SH

# xterm 80 x 26 at the screen's corner with no border, so the text area
# starts at pixel 0, 0; Ctrl+F12 writes the screen's text to a file. One row
# more than the console: an image down to the last row would scroll.
start_terminal() {
  rm -f "$work"/{size,status,stderr}
  rm -rf "$work/dumps"
  mkdir "$work/dumps"
  xterm "$@" -b 0 -bw 0 -geometry "80x${terminal_rows:-26}+0+0" -fa 'DejaVu Sans Mono' -fs 12 \
    -xrm "XTerm*printFileImmediate: $work/dumps/screen" \
    -xrm 'XTerm.VT100.translations: #override Ctrl<Key>F12: print-immediate()' \
    -e bash "$work/run.sh" >"$work/xterm.log" 2>&1 &
  terminal=$!
  for _ in $(seq 100); do [ -s "$work/size" ] && break; sleep 0.05; done
  [ -s "$work/size" ] || fail "xterm did not start: $(cat "$work/xterm.log")"
  # Without a window manager keys go to the window under the pointer, and
  # the window shrinks in one of the checks.
  xdotool mousemove 5 5
  read -r rows columns x_pixels y_pixels <"$work/size"
  cell_width=$((x_pixels / columns)) cell_height=$((y_pixels / rows))
}

end_terminal() {
  stop "$terminal"
  wait "$terminal" 2>/dev/null || true
  terminal=""
}

# The terminal's text now, in $work/dump. A loaded machine (the sanitizer
# stages) has kept xterm from writing it for more than 2 s.
dump_text() {
  rm -f "$work"/dumps/*
  xdotool key ctrl+F12
  for _ in $(seq 200); do
    local file
    file=$(find "$work/dumps" -type f | head -n 1)
    if [ -n "$file" ] && [ -s "$file" ]; then
      sleep 0.05
      cp "$file" "$work/dump"
      return
    fi
    sleep 0.05
  done
  fail "no text dump from xterm"
}

# Polls the screen's text for up to $2 seconds until it matches regex $1.
wait_for_text() {
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -le $deadline ]; do
    dump_text
    grep -qE "$1" "$work/dump" && return
    sleep 0.2
  done
  fail "timed out waiting for '$1'"
}

shoot() {
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "$((80 * cell_width))x$((26 * cell_height))+0+0" +repage "$work/shot.png"
}

# Compares the screenshot with a check of tests/e2e/terminal_sixel_check.py.
check() {
  python3 "$(dirname "$0")/terminal_sixel_check.py" "$1" "$work/shot.png" "$cell_width" "$cell_height" "${@:2}"
}

# How many block characters (U+2580-U+259F) the screen's text holds.
block_characters() {
  python3 -c 'import sys; print(sum(0x2580 <= ord(c) <= 0x259F for c in open(sys.argv[1], encoding="utf-8").read()))' \
    "$work/dump"
}

type_worked_example() {
  for figure in 1000 8 1.50 300 250; do
    xdotool type --delay 20 "$figure"
    xdotool key Return
  done
}

prompt='Neue Berechnung <J/N>\?'

# The last levels may still be on their way when the prompt is there.
expect_chart() {
  local deadline=$((SECONDS + 5))
  until shoot && check chart "$data/worked_example_chart.png" >"$work/check.log"; do
    [ $SECONDS -le $deadline ] || fail "chart: $(cat "$work/check.log")"
    sleep 0.3
  done
  echo "  $(cat "$work/check.log")"
}

# The program ended with status $1 after $2, and the terminal shows no trace.
expect_clean_end() {
  [ "$(cat "$work/status")" = "$1" ] || fail "exit status $(cat "$work/status") after $2, expected $1"
  shoot
  check plain >"$work/check.log" || fail "after $2: $(cat "$work/check.log")"
  echo "  after $2: $(cat "$work/check.log")"
  end_terminal
}

echo "sixel: the worked example"
stage=sixel_chart
start_terminal -ti vt340 -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256'
wait_for_text 'Strecke' 10
shoot
cp "$work/shot.png" "$work/form.png"
type_worked_example
wait_for_text "$prompt" 20
# The text cells: headings, amounts, shares and the prompt, read back.
for text in 'Gesamt +Benzin +Steuer +Versicherung' '2290 DM +1440 DM +250 DM +600 DM' \
  '100 % +62.88 % +10.92 % +26.2 %'; do
  grep -qE "^ +$text *$" "$work/dump" || fail "no line '$text' in the text"
done
[ "$(block_characters)" = 0 ] || fail "block characters under the image"
expect_chart

# Too small for the console: the notice, and nothing of the image; large
# enough again: the whole chart as before.
stage=sixel_notice
window=$(xdotool search --class xterm | head -n 1)
xdotool windowsize "$window" $((60 * cell_width)) $((15 * cell_height))
wait_for_text 'zu klein' 10
shoot
check plain >"$work/check.log" || fail "notice: $(cat "$work/check.log")"
echo "  small-terminal notice: $(cat "$work/check.log")"
xdotool windowsize "$window" $((80 * cell_width)) $((26 * cell_height))
wait_for_text "$prompt" 10
expect_chart

stage=sixel_form_again
xdotool type j
wait_for_text 'Strecke' 10
sleep 0.3
shoot
check same "$work/form.png" >"$work/check.log" || fail "form after j: $(cat "$work/check.log")"
echo "  form after j: $(cat "$work/check.log")"

stage=sixel_chart_again
type_worked_example
wait_for_text "$prompt" 20
expect_chart

stage=sixel_end
xdotool type n
wait_for_text '^nachher' 10
expect_clean_end 0 "n"

echo "sixel: Ctrl+C during the animation"
stage=sixel_interrupted
start_terminal -ti vt340 -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256'
wait_for_text 'Strecke' 10
type_worked_example
sleep 2.5
xdotool key ctrl+c
wait_for_text '^nachher' 10
expect_clean_end 130 "Ctrl+C"

echo "blocks with xterm's default terminal id"
stage=blocks_chart
start_terminal
wait_for_text 'Strecke' 10
type_worked_example
wait_for_text "$prompt" 20
[ "$(block_characters)" -gt 500 ] || fail "no block picture: $(block_characters) block characters"
grep -qE '2290 DM +1440 DM +250 DM +600 DM' "$work/dump" || fail "no amounts in the text"
xdotool type n
wait_for_text '^nachher' 10
[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
end_terminal
echo "blocks inside tmux, even in a terminal that shows sixel images"
stage=tmux_chart
# One row more for tmux's status line: the pane has the row to spare.
echo "tmux -L $tmux_socket -f /dev/null new-session" >"$work/launcher"
terminal_rows=27 start_terminal -ti vt340 -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256'
wait_for_text 'Strecke' 10
type_worked_example
wait_for_text "$prompt" 20
[ "$(block_characters)" -gt 500 ] || fail "no block picture in tmux: $(block_characters) block characters"
xdotool type n
wait_for_text '^nachher' 10
end_terminal
echo "PASS"
