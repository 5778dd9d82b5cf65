#!/usr/bin/env bash
# Prints the Debian mirror this machine's apt uses: the first URI of a "deb"
# source for a release itself (a suite such as bookworm, not
# bookworm-security or bookworm-updates), read as apt reads them: sources.list,
# then sources.list.d/*.list (one line each) and *.sources (deb822 stanzas).
# Usage: debian-mirror.sh [apt directory, default /etc/apt]
set -euo pipefail
apt_dir=${1:-/etc/apt}
shopt -s nullglob
files=()
[ -f "$apt_dir/sources.list" ] && files+=("$apt_dir/sources.list")
files+=("$apt_dir"/sources.list.d/*.list "$apt_dir"/sources.list.d/*.sources)
[ ${#files[@]} -gt 0 ] || { echo "debian-mirror: no apt sources in $apt_dir" >&2; exit 1; }

awk '
  function release_suite(suites,    n, i, s) {
    n = split(suites, s, /[ \t]+/)
    for (i = 1; i <= n; i++) if (s[i] != "" && s[i] !~ /-/) return 1
    return 0
  }
  function found(uri) { print uri; exit_status = 0; exit 0 }
  # deb822: a stanza ends at a blank line or the end of its file.
  function end_stanza() {
    if (types ~ /(^|[ \t])deb([ \t]|$)/ && tolower(enabled) != "no" && uris != "" && release_suite(suites)) {
      split(uris, u, /[ \t]+/)
      found(u[1])
    }
    types = uris = suites = enabled = ""
  }
  BEGIN { exit_status = 1 }
  FNR == 1 && NR > 1 && deb822 { end_stanza() }
  FNR == 1 { deb822 = FILENAME ~ /\.sources$/ }
  /^[ \t]*#/ { next }
  deb822 {
    if ($0 ~ /^[ \t]*$/) { end_stanza(); next }
    if (match($0, /^[A-Za-z-]+:/)) {
      field = tolower(substr($0, 1, RLENGTH - 1))
      value = substr($0, RLENGTH + 1)
      gsub(/^[ \t]+|[ \t]+$/, "", value)
      if (field == "types") types = value
      else if (field == "uris") uris = value
      else if (field == "suites") suites = value
      else if (field == "enabled") enabled = value
    }
    next
  }
  $1 == "deb" {
    sub(/#.*/, "")
    # The options in brackets, if any, come before the URI.
    line = $0
    sub(/^[ \t]*deb[ \t]+(\[[^]]*\][ \t]+)?/, "", line)
    split(line, word, /[ \t]+/)
    if (word[1] != "" && release_suite(word[2])) found(word[1])
  }
  END {
    if (deb822 && exit_status) end_stanza()
    exit exit_status
  }
' "${files[@]}" || { echo "debian-mirror: no deb source for a Debian release in ${files[*]}" >&2; exit 1; }
