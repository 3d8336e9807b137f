#!/usr/bin/env bash
# The strip EQ end to end: the program with the simulated OX 2, run by scripts/run, and eq_client.py beside it,
# which sets a strip's EQ through the remote control and reads the coefficients the device got. A temporary tree
# holds HOME, XDG_* and the simulator's log and control FIFO; traffic stays on loopback, in a private network
# namespace when an unprivileged user may make one.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../.." && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"

if [[ -z "${VELTARON_E2E_INSIDE:-}" ]] && unshare -rn true 2>/dev/null && command -v ip >/dev/null; then
    exec unshare -rn env VELTARON_E2E_INSIDE=1 bash -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi

tree="$(mktemp -d "${TMPDIR:-/tmp}/eq-e2e.XXXXXX")"
trap 'rm -rf "$tree"' EXIT
export HOME="$tree/home" XDG_CONFIG_HOME="$tree/config" XDG_DATA_HOME="$tree/data" XDG_CACHE_HOME="$tree/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
export VELTARON_SIM_DEVICES="256:1001" VELTARON_SIM_LOG="$tree/sim.log" VELTARON_SIM_CONTROL="$tree/control"
export VELTARON_REMOTE_PORT="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
export VELTARON_ANNOUNCE_PORT=0 VELTARON_DISCOVERY_PORT=0
exec "$root/scripts/run" --with python3 "$here/eq_client.py"
