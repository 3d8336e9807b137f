#!/usr/bin/env bash
# The interface mixer end to end: the program with the simulated OX 2, run by scripts/run, and the Python client
# beside it. Everything lives in a temporary tree (HOME and XDG_* point there) and talks over loopback only; in
# a private network namespace when the system lets an unprivileged user make one.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../.." && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"

if [[ -z "${VELTARON_E2E_INSIDE:-}" ]] && unshare -rn true 2>/dev/null && command -v ip >/dev/null; then
    exec unshare -rn env VELTARON_E2E_INSIDE=1 bash -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi

tree="$(mktemp -d "${TMPDIR:-/tmp}/mixer-e2e.XXXXXX")"
trap 'rm -rf "$tree"' EXIT
export HOME="$tree/home" XDG_CONFIG_HOME="$tree/config" XDG_DATA_HOME="$tree/data" XDG_CACHE_HOME="$tree/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
export VELTARON_SIM_DEVICES="256:1001"
export VELTARON_SIM_LOG="$tree/sim.log"
export VELTARON_SIM_CONTROL="$tree/control"
export VELTARON_REMOTE_PORT="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
export VELTARON_ANNOUNCE_PORT=0 VELTARON_DISCOVERY_PORT=0
# The program's diagnostics (standard error) are kept: the Kesh page's forms, made with the window, say there
# when they cannot make a view or find a parameter.
status=0
"$root/scripts/run" --with python3 "$here/mixer_client.py" 2> >(tee "$tree/stderr.log" >&2) || status=$?
wait
if grep -E 'Form "(KeshChannel|KeshTab)[^"]*"' "$tree/stderr.log" >&2; then
    echo "run_mixer_e2e: the Kesh page's forms reported problems" >&2
    status=1
fi
exit "$status"
