#!/bin/bash
# The Windows program under wine, on a virtual X server of its own, typed at
# as the window test types at the Linux one: the form and the chart exactly
# as the golden images after scaling (see window_test.sh), the keypad with
# its decimal key, the invalid-input screen, the pacing of the bars (Enter to
# the prompt as long as natively, 4.79 s within 2 %: the sleeps really
# sleep), the first window's size from the desktop (on two screens), and a
# clean end with status 0 after "n", Escape and the window manager's close.
# Usage: wine_window_test.sh AUTOKOSTEN_EXE, with WINEPREFIX set to a prefix
# of the caller's, made already (scripts/test-windows.sh makes one).
# A slow build or a loaded machine (time_factor.sh) stretches the waits and
# the pacing's upper bound, never its lower bound.
set -eEuo pipefail
: "${WINEPREFIX:?the wine prefix to run in}"
export WINEDEBUG=-all
lib_dir=$(dirname "$0")
# shellcheck source=tests/e2e/time_factor.sh
. "$lib_dir/time_factor.sh"

# shellcheck source=tests/e2e/window_lib.sh
. "$lib_dir/window_lib.sh" "$1"
# shellcheck source=tests/e2e/x11_window_lib.sh
. "$lib_dir/x11_window_lib.sh"
# The prefix's wine server goes with the test's X server.
trap 'cleanup; wineserver -k 2>/dev/null || true' EXIT

# wine keeps the desktop's size in its prefix and brings it up to date at
# the start of its session; a program started with the session may read the
# size the prefix had before (that of another X server). A session of its
# own first, ended before the program's.
start_desktop() {
  start_xvfb "$1"
  timeout "$(stretched 60)" wineboot
  timeout "$(stretched 60)" wineserver --wait
}
start_desktop 1600x1200x24

window=""
# The window is found by its title: wine's own windows (one per input
# method) have other names.
start_program() {
  wine "$binary" >"$work/stdout" 2>"$work/stderr" &
  program=$!
  window=""
  for _ in $(seq "$(stretched 600)"); do
    window=$(xdotool search --onlyvisible --name '^Autokosten$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    kill -0 "$program" 2>/dev/null || fail "ended before its window appeared"
    sleep 0.05
  done
  [ -n "$window" ] || fail "no window appeared"
}

echo "start: the form, in a first window 7/8 of the screen's height at 4:3"
python3 "$lib_dir/x11_key_to_colour.py" none 1600x1200+0+0 aaaaaa "$(stretched 60)" >"$work/first_frame" &
first_frame=$!
start_program
wait "$first_frame" || fail "no form in the first frame"
echo "  first frame $(cat "$work/first_frame") s after the start"
expect_picture entry_form "$(stretched 10)"
[ "${WIDTH}x${HEIGHT}" = 1400x1050 ] || fail "first window ${WIDTH}x${HEIGHT}, expected 1400x1050"

echo "five empty entries: the invalid-input message in white, the prompt in red, nothing else"
for _ in 1 2 3 4 5; do xdotool key Return; done
deadline=$((SECONDS + $(stretched 10)))
while :; do
  shoot "$geometry" "$work/shot.png"
  colours=$(convert "$work/shot.png" -format %c histogram:info:- | grep -o '#[0-9A-F]\{6\}' | sort | tr '\n' ' ')
  [ "$colours" = "#000000 #AA0000 #FFFFFF " ] && break
  [ $SECONDS -le $deadline ] || fail "invalid-input screen shows the colours $colours"
  sleep 0.2
done
xdotool key j
expect_picture entry_form "$(stretched 10)"

echo "worked example, partly on the keypad"
# As in the window test: 1000 on the keypad with Num Lock on and its Enter;
# 1.550 with Num Lock on, then with it off twice left and Delete: 1.50.
xdotool key KP_1 KP_0 KP_0 KP_0 KP_Enter
type_entry 8
xdotool key KP_1 KP_Decimal KP_5 KP_5 KP_0 Num_Lock KP_Left KP_Left KP_Delete KP_Enter
type_entry 300
xdotool type --delay 20 250
# Only the prompt's place is watched (the golden image's box of red, scaled
# into the window), so that each look is quick.
read -r prompt_width prompt_height prompt_left prompt_top <<<"$(convert "$data/worked_example_chart.png" \
  -fill black +opaque '#AA0000' -trim -format '%w %h %X %Y' info:- | tr -d +)"
prompt_area=$(awk -v w="$prompt_width" -v h="$prompt_height" -v l="$prompt_left" -v t="$prompt_top" \
  -v aw="$area_width" -v ah="$area_height" -v x=$((X + (WIDTH - area_width) / 2)) -v y=$((Y + (HEIGHT - area_height) / 2)) \
  'BEGIN { printf "%dx%d+%d+%d", w * aw / 640 + 2, h * ah / 350 + 2, x + l * aw / 640, y + t * ah / 350 }')
pacing=$(python3 "$lib_dir/x11_key_to_colour.py" Return "$prompt_area" aa0000 "$(stretched 20)") ||
  fail "no prompt after the last entry"
echo "  Enter to prompt $pacing s"
awk -v s="$pacing" -v f="$time_factor" 'BEGIN { exit !(s >= 4.79 * 0.98 && s <= 4.79 + 4.79 * 0.02 * f) }' ||
  fail "Enter to prompt took $pacing s, not 4.79 s within 2 %"
expect_picture worked_example_chart "$(stretched 5)"
xdotool key n
expect_clean_end "$(stretched 5)"

echo "German layout: 1,50 typed on the keypad is 1.50"
setxkbmap -layout de
start_program
expect_picture entry_form "$(stretched 10)"
type_entry 1000
type_entry 8
# The main keyboard's comma after it is refused.
press_physical_keys KP_1 KP_Delete KP_5 KP_0 comma KP_Enter
type_entry 300
type_entry 250
expect_picture worked_example_chart "$(stretched 20)"
xdotool key n
expect_clean_end "$(stretched 5)"
setxkbmap -layout us

echo "Escape in the form"
start_program
expect_picture entry_form "$(stretched 10)"
xdotool key Escape
expect_clean_end "$(stretched 5)"

echo "closing the window"
start_program
expect_picture entry_form "$(stretched 10)"
close_window "$window"
expect_clean_end "$(stretched 5)"

echo "first window on a laptop's screen: 7/8 of its height at 4:3"
stop "$xvfb"
start_desktop 1366x768x24
start_program
expect_picture entry_form "$(stretched 10)"
[ "${WIDTH}x${HEIGHT}" = 896x672 ] || fail "first window ${WIDTH}x${HEIGHT}, expected 896x672"
xdotool key Escape
expect_clean_end "$(stretched 5)"
echo "PASS"
