#!/bin/bash
# The terminal front-end on pseudo-terminals of other kinds (locales, colour
# counts, the Linux console, no cursor addressing, a slow link); see
# terminal_kinds.py. Needs Debian's python3 with python3-pyte.
# Usage: terminal_kinds_test.sh PROGRAM [GROUP]   (every group if none given)
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/terminal_kinds.py" "$(realpath "$1")" "${@:2}"
