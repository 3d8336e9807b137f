#!/usr/bin/env bash
# The strip EQ end to end: the program with the simulated OX 2, run by scripts/run, and eq_client.py beside it,
# which sets a strip's EQ through the remote control and reads the coefficients the device got. A temporary tree
# holds HOME, XDG_* and the simulator's log and control FIFO; traffic stays on loopback, in a private network
# namespace when an unprivileged user may make one.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../.." && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"

source "$root/tests/support/e2e_tree.sh"
e2e_enter_tree eq-e2e "$@"
exec "$root/scripts/run" --with python3 "$here/eq_client.py"
