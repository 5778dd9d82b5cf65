# shellcheck shell=bash
# Sourced by the end-to-end tests: how much longer than on an idle machine
# they may wait for something to happen. The build's own slowness
# (AUTOKOSTEN_E2E_TIME_FACTOR: the sanitizers' builds give 3) times the
# machine's slowness here and now, when that is above 1: the greater of
#  - how many times longer a fixed piece of work takes now than on an idle
#    machine of ours (a quarter of a second): it tells a slower processor and
#    the tasks that share the processors this test may use, pinned or not;
#  - the last minute's load average over all the machine's processors (the
#    load average counts all its tasks), which a moment's sample may miss.
# Pauses in which nothing may happen are never stretched.
# A caller that waits many times measures it once and passes it on
# (AUTOKOSTEN_WORK_SLOWNESS).
if [ -n "${AUTOKOSTEN_WORK_SLOWNESS:-}" ]; then
  work_slowness=$AUTOKOSTEN_WORK_SLOWNESS
else
  work_started=$EPOCHREALTIME
  awk 'BEGIN { for (i = 0; i < 15000000; i++) s += i }'
  work_slowness=$(awk -v start="$work_started" -v end="$EPOCHREALTIME" 'BEGIN { print (end - start) / 0.25 }')
  unset work_started
fi
# The factor with the load average as it is now, taken as each wait begins:
# a stage grows busier as it goes on (the unit tests start after the
# end-to-end ones).
time_factor_now() {
  awk -v build="${AUTOKOSTEN_E2E_TIME_FACTOR:-1}" -v processors="$(getconf _NPROCESSORS_ONLN)" \
    -v slow="$work_slowness" '{ load = $1 / processors; if (load > slow) slow = load
                                printf "%.2f\n", build * (slow > 1 ? slow : 1) }' /proc/loadavg
}
# As the test began, for a tolerance that scales with it.
# shellcheck disable=SC2034
time_factor=$(time_factor_now)
# stretched SECONDS: SECONDS of an idle machine, here and now, in whole seconds.
# Never past nine tenths of the test's own time limit (ctest's, given as
# AUTOKOSTEN_E2E_TIME_LIMIT) since the test began: on a machine slow enough
# a wait would outlast it, and the test would be ended without a word of what
# it waited for.
stretched() {
  awk -v s="$1" -v f="$(time_factor_now)" -v limit="${AUTOKOSTEN_E2E_TIME_LIMIT:-0}" -v elapsed="$SECONDS" 'BEGIN {
    wait = int(s * f + 0.999)
    if (limit > 0) { left = int(limit * 0.9) - elapsed; if (left < 1) left = 1; if (wait > left) wait = left }
    printf "%d\n", wait }'
}
