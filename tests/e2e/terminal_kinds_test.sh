#!/bin/bash
# The terminal front-end on pseudo-terminals of other kinds (locales, colour
# counts, the Linux console, no cursor addressing, a slow link); see
# terminal_kinds.py. Needs Debian's python3 with python3-pyte.
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/terminal_kinds.py" "$(realpath "$1")"
