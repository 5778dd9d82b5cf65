#!/bin/bash
# The window front-end under a virtual X server of its own: the real program
# is typed at with xdotool and its window photographed. A screenshot matches
# when every pixel of the window shows what the headless golden image puts
# there after nearest-neighbour scaling into the window's 4:3 area (window row
# y of an area h high shows picture row floor((y + 0.5) * 350 / h), the upper
# one on a tie, columns likewise) with black around it. Needs Xvfb, xdotool,
# ImageMagick, python3.
set -eEuo pipefail

# shellcheck source=tests/e2e/window_lib.sh
. "$(dirname "$0")/window_lib.sh" "$1"
# shellcheck source=tests/e2e/x11_window_lib.sh
. "$(dirname "$0")/x11_window_lib.sh"

for image in entry_form worked_example_chart; do
  [ -f "$data/$image.png" ] || fail "missing golden image $data/$image.png"
done

# A screen with room for a large first window (1400 x 1050).
start_xvfb 1600x1200x24

window=""
# With a user's smoothing setting, which must not blur the picture.
start_program() {
  SDL_RENDER_SCALE_QUALITY=linear "$binary" >"$work/stdout" 2>"$work/stderr" &
  program=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$program" --name . 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || fail "no window appeared; stderr: $(cat "$work/stderr")"
}

# The cursor blinks: some shots show the form exactly without it, others
# exactly with it lit. Random pauses between the shots, so that they cannot
# keep step with the blinking.
expect_blinking_cursor() {
  local exact=0 lit=0
  expected_pictures entry_form expected_window
  for _ in $(seq 24); do
    shoot "$geometry" "$work/shot.png"
    if [ "$(differing_pixels "$work/shot.png" "$work/expected.0.png")" = 0 ]; then
      exact=$((exact + 1))
    elif [ "$(differing_pixels "$work/shot.png" "$work/expected.1.png")" = 0 ]; then
      lit=$((lit + 1))
    else
      fail "form: $(differing_pixels "$work/shot.png" "$work/expected.0.png") pixels differ, and not only by the cursor"
    fi
    [ $exact -gt 0 ] && [ $lit -gt 0 ] && return
    sleep "0.$((RANDOM % 5))$((RANDOM % 10))"
  done
  fail "cursor not blinking: $exact shots without it, $lit with it"
}

echo "worked example"
start_program
expect_picture entry_form 10
expect_blinking_cursor
# The first figure on the keypad with Num Lock on, confirmed with its Enter.
xdotool key KP_1 KP_0 KP_0 KP_0 KP_Enter
type_entry 8
# 1.550 with Num Lock on (xdotool switches it on for these), then with it
# off twice left and Delete: 1.50.
xdotool key KP_1 KP_Decimal KP_5 KP_5 KP_0 Num_Lock KP_Left KP_Left KP_Delete KP_Enter
type_entry 300
type_entry 250
expect_picture worked_example_chart 20
# Resized to a wide window: the picture keeps 4:3, black left and right.
xdotool windowsize "$window" 1000 600
expect_picture worked_example_chart 5
xdotool key n
expect_clean_end 5

echo "Escape in the form"
start_program
expect_picture entry_form 10
xdotool key Escape
expect_clean_end 5

echo "closing the window"
start_program
expect_picture entry_form 10
close_window "$window"
expect_clean_end 2

# The same statuses as in the terminal.
for signal in INT:130 TERM:143 HUP:129; do
  echo "SIG${signal%%:*}"
  start_program
  expect_picture entry_form 10
  kill -s "${signal%%:*}" "$program"
  expect_clean_end 2 "${signal##*:}"
done
echo "German layout: 1,50 typed on the keypad is 1.50"
setxkbmap -layout de
start_program
expect_picture entry_form 10
type_entry 1000
type_entry 8
# The main keyboard's comma after it is refused.
press_physical_keys KP_1 KP_Delete KP_5 KP_0 comma KP_Enter
type_entry 300
type_entry 250
expect_picture worked_example_chart 20
xdotool key n
expect_clean_end 5
setxkbmap -layout us

echo "window destroyed by another client"
start_program
expect_picture entry_form 10
xdotool windowclose "$window"
expect_clean_end 2

# The first window on a laptop's and a full HD screen, each a server of its
# own: 7/8 of the screen's height at 4:3.
for screen in 1366x768:896x672 1920x1080:1260x945; do
  echo "first window on ${screen%%:*}"
  stop "$xvfb"
  start_xvfb "${screen%%:*}x24"
  start_program
  expect_picture entry_form 10
  [ "${WIDTH}x${HEIGHT}" = "${screen##*:}" ] || fail "first window ${WIDTH}x${HEIGHT}, expected ${screen##*:}"
  xdotool key Escape
  expect_clean_end 5
done
echo "PASS"
