#!/bin/bash
# Real pixels in the terminals that show them, side by side under one
# virtual X server: xterm as a VT340 with a 15-pixel border, and with a
# small font (7 x 14 cells), both 80 x 26 (sixel); mlterm at its default
# 80 x 24 (sixel); Konsole and kitty at 80 x 26 (kitty's graphics protocol,
# exact colours); foot under weston's X11 back-end at 80 x 25 (sixel). In
# each the worked example is typed; the screenshot, read back to 640 x 350 through the cell
# geometry, shows the golden chart outside the text cells and the texts in
# their cells; after "j" the form shows no trace of the chart, after "n" the
# terminal is clean. Needs Xvfb, xdotool, ImageMagick, python3 with numpy,
# xterm, konsole, kitty, weston and foot, and mlterm where the release has
# it.
set -euo pipefail
[ -n "${AUTOKOSTEN_E2E_DEBUG:-}" ] && set -x

binary=$(realpath "$1")
data=$(cd "$(dirname "$0")/../data" && pwd)
check_script="$(dirname "$0")/terminal_images_check.py"
work=$(mktemp -d)
failures="$PWD/terminal_images_test_output"
xvfb=""
foot_xvfb=""
weston=""
pids=()

# shellcheck source=tests/e2e/xvfb_lib.sh
. "$(dirname "$0")/xvfb_lib.sh"
# shellcheck source=tests/e2e/time_factor.sh
. "$(dirname "$0")/time_factor.sh"

cleanup() {
  for pid in "${pids[@]}"; do stop "$pid"; done
  [ -n "$weston" ] && stop "$weston"
  [ -n "$xvfb" ] && stop "$xvfb"
  [ -n "$foot_xvfb" ] && stop "$foot_xvfb"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for log in "$work"/*.stderr "$work"/*.log; do [ -s "$log" ] && { echo "--- $log:" >&2; tail -5 "$log" >&2; }; done
  # Where each terminal's program was at the end: stuck, or waiting for keys.
  local shell program task
  for shell in "$work"/*.shell; do
    for program in $(pgrep -P "$(cat "$shell")"); do
      for task in /proc/"$program"/task/*; do
        echo "$(basename "$shell" .shell): $(cat /proc/"$program"/comm 2>/dev/null) $program," \
          "thread $(cat "$task"/comm 2>/dev/null): state $(cut -d' ' -f3 "$task"/stat 2>/dev/null)," \
          "in $(cat "$task"/wchan 2>/dev/null)" >&2
      done
    done
  done
  mkdir -p "$failures"
  cp "$work"/*.png "$failures/" 2>/dev/null && echo "screenshots: $failures" >&2
  exit 1
}

start_xvfb 2600x1900x24
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
xdotool() { timeout 10 /usr/bin/xdotool "$@"; }

# The shell in each terminal records the cell size (the terminal's answer
# to CSI 16 t, else the pixel fields less the border the columns show),
# runs the program in the terminal and stays.
cat >"$work/cell.py" <<'PY'
import fcntl, os, select, struct, termios, tty
tty_fd = os.open("/dev/tty", os.O_RDWR)
rows, columns, x, y = struct.unpack("HHHH", fcntl.ioctl(tty_fd, termios.TIOCGWINSZ, bytes(8)))
saved = termios.tcgetattr(tty_fd)
tty.setraw(tty_fd)
os.write(tty_fd, b"\x1b[16t\x1b[c")
answer = b""
while not answer.endswith(b"c") and select.select([tty_fd], [], [], 2)[0]:
    answer += os.read(tty_fd, 100)
termios.tcsetattr(tty_fd, termios.TCSADRAIN, saved)
answer = answer[answer.find(b"\x1b[6;"):] if b"\x1b[6;" in answer else b""
if answer.startswith(b"\x1b[6;"):
    height, width = answer[4:answer.index(b"t")].split(b";")
    print(int(width), int(height), rows)
else:
    width = x // columns
    print(width, (y - (x - width * columns)) // rows, rows)
PY
cat >"$work/run.sh" <<SH
echo \$\$ >$work/\$1.shell
python3 $work/cell.py >$work/\$1.cell.tmp && mv $work/\$1.cell.tmp $work/\$1.cell
env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_DEBUG LC_ALL=C.UTF-8 "$binary" 2>$work/\$1.stderr
echo \$? >$work/\$1.status
exec sleep 600
SH

unset AUTOKOSTEN_GRAPHICS
names=()
# start NAME COMMAND...: the terminal runs the shell above.
start() {
  local name=$1
  shift
  "$@" >"$work/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
}

start xterm_border xterm -ti vt340 -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256' \
  +sb -b 15 -bw 0 -geometry 80x26+0+0 -fa 'DejaVu Sans Mono' -fs 12 -e bash "$work/run.sh" xterm_border
start xterm_small xterm -ti vt340 -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256' \
  +sb -bw 0 -geometry 80x26+900+0 -fa 'DejaVu Sans Mono' -fs 8 -e bash "$work/run.sh" xterm_small
# Debian 13 has no mlterm.
if command -v mlterm >/dev/null; then
  start mlterm mlterm -g 80x24+1500+0 -e bash "$work/run.sh" mlterm
else
  echo "SKIP: mlterm is not installed"
fi
QT_QPA_PLATFORM=xcb start konsole konsole --geometry 1000x620+0+620 -e bash "$work/run.sh" konsole
# kitty draws with OpenGL: Mesa's software renderer under Xvfb. It opens at
# the top left; moved beside Konsole below.
LIBGL_ALWAYS_SOFTWARE=1 start kitty kitty -o initial_window_width=80c -o initial_window_height=26c \
  -o remember_window_size=no bash "$work/run.sh" kitty
# foot is a Wayland terminal: weston's X11 back-end gives it a compositor
# in a window that fills an X server of its own, where the X focus never
# moves (see focus below).
declare -A display
for name in "${names[@]}"; do display[$name]=$DISPLAY; done
main_display=$DISPLAY main_xvfb=$xvfb
start_xvfb 1000x640x24
display[foot]=$DISPLAY foot_xvfb=$xvfb
DISPLAY=$main_display xvfb=$main_xvfb
wayland_socket="autokosten-images-$$-$RANDOM"
DISPLAY=${display[foot]} weston --backend=x11-backend.so --socket="$wayland_socket" --width=1000 --height=640 \
  --idle-time=0 >"$work/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$wayland_socket" ] && break; sleep 0.05; done
# Its Wayland traffic in its log shows when it has the keyboard and each key
# it got (see send below).
WAYLAND_DEBUG=client WAYLAND_DISPLAY=$wayland_socket start foot foot -o initial-window-size-chars=80x25 bash "$work/run.sh" foot

# wait_for CONDITION SECONDS WHAT [FILE]: FILE says why, on a timeout; the
# seconds of an idle machine.
wait_for() {
  local deadline=$((SECONDS + $(stretched "$2")))
  until eval "$1"; do
    [ $SECONDS -le $deadline ] || fail "timed out: $3${4:+: $(cat "$4" 2>/dev/null)}"
    sleep 0.1
  done
}
for name in "${names[@]}"; do wait_for "[ -s $work/$name.cell ]" 20 "$name did not start"; done

# The X window each terminal is in, by process id; foot's is weston's,
# which names no process.
declare -A window
for i in "${!names[@]}"; do
  name=${names[$i]}
  search="--pid ${pids[$i]}"
  [ "$name" = foot ] && search="--class weston"
  wait_for "window[$name]=\$(DISPLAY=${display[$name]} xdotool search --onlyvisible $search | tail -n 1);
    [ -n \"\${window[$name]}\" ]" 10 "no window of $name"
done
xdotool windowmove --sync "${window[kitty]}" 1100 620

# Weston drops a release and a press of one key that come at the same X time
# (as the key's auto-repeat): in foot each key waits until foot has had it
# pressed and released before the next goes.
# (libwayland names objects wl_keyboard@5 on Debian 12, wl_keyboard#5 on 13.)
foot_keyboard() { grep -oE 'wl_keyboard[@#][0-9]+\.(enter|leave|key)\(.*' "$work/foot.log" || true; }
foot_has_keyboard() { [[ $(foot_keyboard | grep -vE '\.key\(' | tail -n 1) == *.enter* ]]; }
foot_keys() { foot_keyboard | grep -cE "\\.key\\(.*, $1\\)\$" || true; }
focus() { xdotool windowfocus --sync "${window[$1]}"; }
# Weston's X11 back-end now and then misses the X focus coming back to its
# window, or coming to it at all: foot then had a keyboard leave and no
# enter, and the keys typed next went nowhere. On its own server weston's
# window keeps the focus it had from the start (the pointer's, as nothing
# moves it); the pointer waits in a corner, off foot's window.
DISPLAY=${display[foot]} xdotool mousemove 0 639
wait_for foot_has_keyboard 10 "foot did not get the keyboard"
# into_foot XDOTOOL-COMMAND KEY: one key, and foot has had it.
into_foot() {
  local before
  before=$(foot_keys 1)
  DISPLAY=${display[foot]} xdotool "$1" "$2"
  foot_got_it() { [ "$(foot_keys 1)" -gt "$before" ] && [ "$(foot_keys 0)" -eq "$(foot_keys 1)" ]; }
  wait_for foot_got_it 10 "foot did not get the key '$2'"
}
typed() {
  local i
  if [ "$1" = foot ]; then
    for ((i = 0; i < ${#2}; i++)); do into_foot type "${2:i:1}"; done
  else
    focus "$1"
    xdotool type --delay 15 "$2"
  fi
}
press() {
  if [ "$1" = foot ]; then
    into_foot key "$2"
  else
    focus "$1"
    xdotool key "$2"
  fi
}

shoot() {
  DISPLAY=${display[$1]} import -window root "$work/root.png"
  eval "$(DISPLAY=${display[$1]} xdotool getwindowgeometry --shell "${window[$1]}")"
  # shellcheck disable=SC2153 # set by getwindowgeometry
  convert "$work/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/$1.png"
}

# Expectations per terminal: first console row shown, exact colours.
declare -A first_row=([xterm_border]=1 [xterm_small]=1 [mlterm]=2 [konsole]=1 [kitty]=1 [foot]=1)
declare -A exact=([xterm_border]=0 [xterm_small]=0 [mlterm]=0 [konsole]=1 [kitty]=1 [foot]=0)

chart_shown() {
  read -r width height _ <"$work/$1.cell"
  shoot "$1"
  /usr/bin/python3 "$check_script" chart "$work/$1.png" "$data/worked_example_chart.png" "$width" "$height" \
    "${first_row[$1]}" "${exact[$1]}" >"$work/$1.check"
}

# Types the worked example into every terminal, then waits in each for the
# chart; prints the time from the last Enter to the chart there. Each chart
# is due 25 s (of an idle machine) after its own Enter: the terminals draw
# side by side, and waits that each began anew when the one before had ended
# added up past the test's time limit on a loaded machine.
worked_example() {
  local name figure
  declare -A entered due
  for name in "${names[@]}"; do
    for figure in 1000 8 1.50 300 250; do
      typed "$name" "$figure"
      press "$name" Return
    done
    entered[$name]=$(date +%s%N)
    due[$name]=$((SECONDS + $(stretched 25)))
  done
  for name in "${names[@]}"; do
    until chart_shown "$name"; do
      [ $SECONDS -le "${due[$name]}" ] || fail "$name: $(cat "$work/$name.check")"
      sleep 0.2
    done
    echo "  $name ($(cat "$work/$name.cell")), $((($(date +%s%N) - entered[$name]) / 1000000)) ms after Enter at the latest:" \
      "$(cat "$work/$name.check")"
  done
}

echo "the worked example in ${names[*]}"
worked_example

# No colour where the console was: no trace of the chart.
console_plain() {
  shoot "$1"
  # shellcheck disable=SC2046 # the area's four numbers
  /usr/bin/python3 "$check_script" plain "$work/$1.png" $(cat "$work/$1.area") >"$work/$1.check"
}

echo "after j: the form, nothing of the chart"
for name in "${names[@]}"; do
  cp "$work/$name.png.console" "$work/$name.area"
  typed "$name" j
done
for name in "${names[@]}"; do
  wait_for "console_plain $name" 10 "$name after j" "$work/$name.check"
  echo "  $name: $(cat "$work/$name.check")"
done

echo "the worked example once more, then n: the program ended, the terminal clean"
worked_example
for name in "${names[@]}"; do typed "$name" n; done
for name in "${names[@]}"; do
  wait_for "[ -s $work/$name.status ]" 10 "$name did not end"
  [ "$(cat "$work/$name.status")" = 0 ] || fail "$name: exit status $(cat "$work/$name.status")"
  wait_for "console_plain $name" 10 "$name after n" "$work/$name.check"
  echo "  $name: $(cat "$work/$name.check")"
done
echo "PASS"
