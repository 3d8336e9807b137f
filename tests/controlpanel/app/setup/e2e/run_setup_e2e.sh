#!/usr/bin/env bash
# The setup page end to end: the program with the simulated OX 2, run by scripts/run, its per-model settings file
# written before the start and read again after SIGTERM, and the Python client beside it scripting the device
# through the simulator's control FIFO. Everything lives in a temporary tree (HOME and XDG_* point there) and
# talks over loopback only; in a private network namespace when the system lets an unprivileged user make one.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../../.." && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"

source "$root/tests/support/e2e_tree.sh"
e2e_enter_tree setup-e2e "$@"
# The OX 2's per-model settings, beside the folder of the application's own ('Apps').
export VELTARON_E2E_SETTINGS="$XDG_CONFIG_HOME/Veltaron/Orvantix YVM/OX 2.xml"
# The program's alerts go to its standard error: the client reads them there while the program runs.
export VELTARON_E2E_STDERR="$tree/stderr"

python3 "$here/setup_client.py" prepare
"$root/scripts/run" --with python3 "$here/setup_client.py" running 2> >(tee "$VELTARON_E2E_STDERR" >&2)
python3 "$here/setup_client.py" saved
