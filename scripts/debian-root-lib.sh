# shellcheck shell=bash
# Sourced by the scripts that try the program in a fresh Debian root made
# with debootstrap (scripts/test-package-root.sh, scripts/test-fresh-root.sh).
# Run as root, from the repository's top.
#   make_root RELEASE     a minimal root of that release (bookworm, trixie)
#                         in $root, from the machine's mirror (or
#                         DEBIAN_MIRROR), with what a system has mounted:
#                         /proc, /sys, /dev/pts, /dev/shm and a tmpfs /tmp.
#                         Everything is unmounted and the root removed when
#                         the script ends, whichever way it ends.
#   in_root COMMAND...    COMMAND in the root, as root, in a login's
#                         environment
#   terminal_in_root [--prints-first] SECONDS COMMAND...
#                         COMMAND in the root in an 80 x 25 tmux pane outside
#                         it: within SECONDS the form appears, Escape ends it
#                         with status 0 and the terminal is as before; the
#                         form is printed (--prints-first: COMMAND prints
#                         more than a screenful before the program starts)
root=""
launcher=""

# Processes still running in the root (a test's server, say) would keep its
# mounts busy: they are ended first. Nothing is removed while anything is
# still mounted beneath the root, so that no file outside it can go.
leave_root() {
  [ -n "$launcher" ] && rm -f "$launcher"
  [ -n "$root" ] && [ -d "$root" ] || return 0
  local proc mount busy=""
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && kill -KILL "${proc#/proc/}" 2>/dev/null
  done
  for _ in $(seq 50); do
    busy=""
    for proc in /proc/[0-9]*; do [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && busy=1; done
    [ -z "$busy" ] && break
    sleep 0.1
  done
  # The deepest first.
  awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/self/mounts | sort -r |
    while read -r mount; do umount "$mount" || umount -l "$mount"; done
  if awk -v r="$root" '$2 == r || index($2, r "/") == 1 { found = 1 } END { exit !found }' /proc/self/mounts; then
    echo "debian-root: $root still has mounts; left as it is" >&2
    return 0
  fi
  rm -rf --one-file-system "$root"
}
trap leave_root EXIT
# A signal ends the script through its EXIT trap.
trap 'exit 130' INT TERM HUP

make_root() {
  local release=$1 mirror
  mirror=${DEBIAN_MIRROR:-$(scripts/debian-mirror.sh)}
  # On disk: a whole test run's builds would not fit a tmpfs /tmp.
  root=$(mktemp -d "/var/tmp/debian-root-$release.XXXXXX")
  # Readable by all, as / is: apt's downloads run as its own user.
  chmod 755 "$root"
  debootstrap --variant=minbase "$release" "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -20 "$root.log" >&2; rm -f "$root.log"; exit 1; }
  rm -f "$root.log"
  # The root a mount of its own, as / is on a machine: a new mount namespace
  # in it (unshare --mount) makes / private, which fails on a mere directory.
  mount --bind "$root" "$root"
  mount -t proc proc "$root/proc"
  mount -t sysfs -o ro sysfs "$root/sys"
  # A devpts of its own: the root's ptmx is its ptmx.
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
  [ -e "$root/dev/ptmx" ] || touch "$root/dev/ptmx"
  mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
  mkdir -p "$root/dev/shm"
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
  mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$root/tmp"
  # The machine's own certificate authorities (a proxy's, say), so that https
  # from the root is trusted as it is from the machine: ca-certificates
  # takes them in when it is installed there.
  if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  fi
}

# What a fresh login as root has, and the machine's settings for which
# certificates to trust, where it has any.
in_root() {
  local pass=() name
  for name in NODE_EXTRA_CA_CERTS SSL_CERT_FILE SSL_CERT_DIR REQUESTS_CA_BUNDLE; do
    [ -n "${!name:-}" ] && pass+=("$name=${!name}")
  done
  chroot "$root" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM="${TERM:-xterm-256color}" DEBIAN_FRONTEND=noninteractive "${pass[@]}" "$@"
}

terminal_in_root() {
  local prints_first=false seconds
  [ "$1" = --prints-first ] && { prints_first=true; shift; }
  seconds=$1
  shift
  launcher=$(mktemp)
  {
    # The pane is UTF-8, as the tests' panes are.
    printf '#!/bin/bash\nexec chroot %q env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=xterm-256color LC_ALL=C.UTF-8' "$root"
    printf ' %q' "$@"
    printf '\n'
  } >"$launcher"
  chmod +x "$launcher"
  (
    # shellcheck disable=SC2034 # for the tmux library
    binary=$launcher
    source tests/e2e/terminal_tmux_lib.sh
    prints_before_program=$prints_first
    # The root's own terminfo must know the terminal.
    export TERM=xterm-256color
    start_program
    wait_until -t "$seconds" "form of '$*' in the root" form_ready
    # What the user sees, in the log.
    echo "the form of '$*' in the root:"
    screen_text | sed 's/^/  |/'
    keys Escape
    expect_end_with_status 0
  )
}
