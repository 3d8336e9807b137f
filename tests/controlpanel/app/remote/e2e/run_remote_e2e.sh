#!/usr/bin/env bash
# The remote-control server under a hostile peer, end to end: the program with the simulated OX 2, run by
# scripts/run, and remote_client.py beside it (a client flooding hellos while others follow and set values; junk
# flooding the discovery port). A temporary tree holds HOME, XDG_* and the program's diagnostics; traffic stays
# on loopback, in a private network namespace when an unprivileged user may make one.
#   run_remote_e2e.sh [SCENARIO...]     (hello, discovery; default both)
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../../.." && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"

source "$root/tests/support/e2e_tree.sh"
e2e_enter_tree remote-e2e "$@"
# A discovery port of its own, so the client knows where to send; the diagnostics, where the client reads which
# discovery records the server took.
VELTARON_DISCOVERY_PORT="$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
export VELTARON_DISCOVERY_PORT VELTARON_E2E_STDERR="$tree/stderr.log"
status=0
"$root/scripts/run" --with python3 "$here/remote_client.py" "$@" 2> >(tee "$VELTARON_E2E_STDERR" >&2) || status=$?
wait
exit "$status"
