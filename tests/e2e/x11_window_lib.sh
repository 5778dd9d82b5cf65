# shellcheck shell=bash disable=SC2034,SC2154 # $work, $data, $window and $failures come from the caller
# Sourced after window_lib.sh by the tests of a window on an X server: the
# window's place and 4:3 picture area ($window names it), the golden image as
# the window must show it, shots of it, waiting for a picture, the close a
# window manager sends, and keys pressed as a keyboard does.

# The window's place on the screen and its 4:3 picture area, centred.
measure_window() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if [ $((WIDTH * 3 / 4)) -le "$HEIGHT" ]; then
    area_width=$WIDTH area_height=$((WIDTH * 3 / 4))
  else
    area_width=$((HEIGHT * 4 / 3)) area_height=$HEIGHT
  fi
  geometry="${WIDTH}x${HEIGHT}+${X}+${Y}"
}

# The golden image as the window must show it at its present size.
expected_window() {
  measure_window
  convert "$1" -sample "${area_width}x${area_height}!" -background black -gravity northwest \
    -extent "${WIDTH}x${HEIGHT}-$(((WIDTH - area_width) / 2))-$(((HEIGHT - area_height) / 2))" "$2"
}

shoot() {
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "$1" +repage "$2"
}

# Waits up to $2 seconds of an idle machine for the window to show golden
# image $1 exactly, with the cursor lit or not.
expect_picture() {
  local name=$1 seconds=$2 deadline diff=""
  expected_pictures "$name" expected_window
  deadline=$((SECONDS + $(stretched "$seconds")))
  while [ $SECONDS -le $deadline ]; do
    shoot "$geometry" "$work/shot.png"
    shows_expected_picture "$work/shot.png" && return
    sleep 0.2
  done
  diff=$(differing_pixels "$work/shot.png" "$work/expected.0.png")
  mkdir -p "$failures"
  cp "$work/shot.png" "$failures/$name.shot.png"
  cp "$work/expected.0.png" "$failures/$name.expected.png"
  fail "$name: $diff pixels differ at $geometry (see $failures)"
}

# What a window manager sends when the close button is pressed.
close_window() {
  timeout 10 python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
display = x.XOpenDisplay(None)
window = int(sys.argv[1])
event = ClientMessage(type=33, window=window, format=32,
                      message_type=x.XInternAtom(display, b"WM_PROTOCOLS", 0))
event.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
# Until the server has taken the request: it drops what it has not yet read
# from a client that has already gone, and under load this one would be gone
# before the server came to it (a window manager stays connected).
x.XSync(display, 0)
PY
}

# Presses the keys that carry the given keysyms as a keyboard does, Num Lock
# switched on first (see x11_keyboard.py).
press_physical_keys() {
  timeout 10 python3 "$(dirname "${BASH_SOURCE[0]}")/x11_keyboard.py" "$@"
}
