# Sourced by the end-to-end drivers, which run the program through scripts/run beside a Python client.
#   e2e_enter_tree NAME "$@"
# Re-runs the calling script in a private network namespace when an unprivileged user may make one (traffic
# stays on loopback either way), then makes a temporary tree that is removed on exit ($tree) and points HOME,
# XDG_* and the simulator's log ($VELTARON_SIM_LOG) and control FIFO ($VELTARON_SIM_CONTROL) into it. The
# simulated device is an OX 2; the remote-control port is a free one, announcements and discovery take port 0.
e2e_enter_tree ()
{
    local name="$1"
    shift
    if [[ -z "${VELTARON_E2E_INSIDE:-}" ]] && unshare -rn true 2>/dev/null && command -v ip >/dev/null; then
        exec unshare -rn env VELTARON_E2E_INSIDE=1 bash -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
    fi
    tree="$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX")"
    trap 'rm -rf "$tree"' EXIT
    export HOME="$tree/home" XDG_CONFIG_HOME="$tree/config" XDG_DATA_HOME="$tree/data" XDG_CACHE_HOME="$tree/cache"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    export VELTARON_SIM_DEVICES="256:1001" VELTARON_SIM_LOG="$tree/sim.log" VELTARON_SIM_CONTROL="$tree/control"
    VELTARON_REMOTE_PORT="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
    export VELTARON_REMOTE_PORT VELTARON_ANNOUNCE_PORT=0 VELTARON_DISCOVERY_PORT=0
}
