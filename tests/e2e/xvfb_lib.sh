# shellcheck shell=bash disable=SC2034,SC2154 # $work comes from the caller, $xvfb is for it
# Sourced by the scripts that need a virtual X server of their own.
# stop PID ends a process of theirs, forcibly if it does not go in a second.
# start_xvfb SIZE starts one (SIZE as in 1024x768x24), exports its DISPLAY and
# leaves its process id in $xvfb; the caller provides $work and fail().
# -noreset: a server that resets when its last client leaves refuses the next
# one for a moment, and each start of the program is a new client.
# Ends what is still running, forcibly if it does not go within a second.
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 20); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  kill -KILL "$1" 2>/dev/null || true
}

start_xvfb() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY
}
