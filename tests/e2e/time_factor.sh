# shellcheck shell=bash
# Sourced by the end-to-end tests: how much longer than on an idle machine
# they may wait for something to happen. The build's own slowness
# (AUTOKOSTEN_E2E_TIME_FACTOR: the sanitizers' builds give 3) times the
# machine's load (the last minute's load average over its processors), when
# that is above 1. The load average counts the whole machine's tasks, so it
# is taken over all its processors, also when the test may use only some.
# Pauses in which nothing may happen are never stretched.
time_factor=$(awk -v build="${AUTOKOSTEN_E2E_TIME_FACTOR:-1}" -v processors="$(getconf _NPROCESSORS_ONLN)" \
  '{ load = $1 / processors; printf "%.2f\n", build * (load > 1 ? load : 1) }' /proc/loadavg)
# stretched SECONDS: SECONDS of an idle machine, here and now, in whole seconds.
stretched() { awk -v s="$1" -v f="$time_factor" 'BEGIN { printf "%d\n", int(s * f + 0.999) }'; }
