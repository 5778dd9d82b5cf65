#!/bin/bash
# The window on a Wayland compositor with no X server for the program: weston
# with its X11 back-end on a virtual X server of its own, so weston's output
# is an X window that can be photographed and typed at, while the program
# sees only WAYLAND_DISPLAY. The worked example at output scale 1 and 2: the
# window's every pixel must show the golden image scaled nearest-neighbour
# into the window's size in pixels, so at scale 2 the picture must be drawn at
# the output's full resolution, not doubled by the compositor. Needs weston,
# Xvfb, xdotool, ImageMagick.
set -eEuo pipefail

# shellcheck source=tests/e2e/window_lib.sh
. "$(dirname "$0")/window_lib.sh" "$1"

# Weston's outputs below are at most 1600 x 1200 pixels.
start_xvfb 1700x1300x24

# A desktop without panel, animations or screen lock, on a background colour
# the picture never has: what is not that colour is the window.
background='#00FF00'
cat >"$work/weston.ini" <<EOF
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff${background#\#}
animation=none
startup-animation=none
locking=false
EOF
# The compositor's socket in a runtime directory of our own.
mkdir -m 700 "$work/runtime"

# The output as it is now, without its bottom right corner (see start_weston).
shoot_output() {
  import -window "$output" "$work/output.png"
  convert "$work/output.png" -gravity southeast -chop "${corner}x${corner}" +gravity "$1"
}

# Starts weston with an output of $1 x $2 at scale $3 and gives its X window
# the keyboard; leaves its X window's id in $output. Weston draws its
# pointer where the X pointer left its window, so that is the bottom right
# corner, with only the tip of the arrow inside; the shots leave out that
# corner's few pixels, which no window reaches (weston places a new window
# within the output's size less the window's, away from its far edges).
start_weston() {
  XDG_RUNTIME_DIR="$work/runtime" weston --config="$work/weston.ini" --backend=x11-backend.so --socket=wayland-test \
    --width="$1" --height="$2" --scale="$3" >"$work/weston.log" 2>&1 &
  compositor=$!
  output=""
  corner=$((4 * $3))
  for _ in $(seq 100); do
    [ -S "$work/runtime/wayland-test" ] && output=$(xdotool search --onlyvisible --class '^Weston Compositor$' 2>/dev/null | head -n 1) &&
      [ -n "$output" ] && break
    sleep 0.05
  done
  [ -n "$output" ] || fail "weston did not start: $(cat "$work/weston.log")"
  xdotool windowfocus --sync "$output"
  # Ready for the pointer once it shows on the background in the middle;
  # then it goes to the corner until the shot is background only.
  local seen=false
  for _ in $(seq 100); do
    if $seen; then
      xdotool mousemove $(($1 * $3 - 1)) $(($2 * $3 - 1)) mousemove 1699 1299
    else
      # Weston follows the pointer from its entering the window on.
      xdotool mousemove 1699 1299 mousemove $(($1 * $3 / 2)) $(($2 * $3 / 2))
    fi
    shoot_output "$work/empty.png"
    case "$(identify -format '%k %[hex:p{0,0}]' "$work/empty.png")" in
      "1 ${background#\#}") $seen && return ;;
      *" ${background#\#}") seen=true ;;  # the background and the pointer
    esac
    sleep 0.1
  done
  fail "weston's pointer did not show and go (see $work/weston.log)"
}

# No leak check in an AddressSanitizer build: Mesa's EGL and GL libraries,
# which SDL's renderer loads here, are unloaded at the end still holding
# memory of theirs, which the check would then report with no library's name
# to exempt it by. The X11 window test checks the program for leaks. A
# ThreadSanitizer build looks only at what instrumented code does: the
# threads of Mesa, libwayland and SDL, none built for it, synchronise in ways
# it cannot see (seen: a race inside Mesa's llvmpipe, a lock-order cycle
# between SDL's and libwayland's mutexes, a double lock). No title bar from a
# libdecor plugin, where one is installed: the shots show only what the
# program draws.
start_program() {
  env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=wayland-test SDL_RENDER_SCALE_QUALITY=linear \
    SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR=0 ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    TSAN_OPTIONS="${TSAN_OPTIONS:-}:ignore_noninstrumented_modules=1" "$binary" >"$work/stdout" 2>"$work/stderr" &
  program=$!
}

# Picture $1 scaled to the window's size in pixels ($size of the caller),
# into file $2.
sampled_to_window() { convert "$1" -sample "$size!" "$2"; }

# Waits up to $3 seconds of an idle machine for the window, $2 (W x H pixels)
# on weston's output, to show golden image $1 exactly, with the cursor lit or
# not.
expect_picture() {
  local name=$1 size=$2 seconds=$3 deadline found="" diff=""
  expected_pictures "$name" sampled_to_window
  deadline=$((SECONDS + $(stretched "$seconds")))
  while [ $SECONDS -le $deadline ]; do
    # The window: all that is not background.
    shoot_output "$work/visible.png"
    convert "$work/visible.png" -bordercolor "$background" -border 1 -trim +repage "$work/shot.png" 2>/dev/null
    found=$(identify -format '%wx%h' "$work/shot.png")
    if [ "$found" = "$size" ]; then
      shows_expected_picture "$work/shot.png" && return
      diff=$(differing_pixels "$work/shot.png" "$work/expected.0.png")
    fi
    sleep 0.2
  done
  mkdir -p "$failures"
  cp "$work/output.png" "$failures/wayland_$name.output.png"
  cp "$work/expected.0.png" "$failures/wayland_$name.expected.png"
  fail "$name: window of $found pixels, expected $size; ${diff:-all} pixels differ (see $failures)"
}

# Output size and scale : the first window in pixels (7/8 of the output's
# height at 4:3, in the output's own pixels at scale 2).
for case in 1024x768x1:896x672 800x600x2:1400x1050; do
  IFS=x read -r width height scale <<<"${case%%:*}"
  window=${case##*:}
  echo "worked example on Wayland, output ${width}x${height} at scale $scale"
  start_weston "$width" "$height" "$scale"
  start_program
  expect_picture entry_form "$window" 10
  for entry in 1000 8 1.50 300 250; do type_entry "$entry"; done
  expect_picture worked_example_chart "$window" 20
  xdotool key n
  expect_clean_end 5
  stop "$compositor"
  compositor=""
done
echo "PASS"
