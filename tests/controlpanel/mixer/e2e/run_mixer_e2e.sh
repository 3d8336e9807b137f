#!/usr/bin/env bash
# The interface mixer end to end: the program with the simulated OX 2, run by scripts/run, and the Python client
# beside it. Everything lives in a temporary tree (HOME and XDG_* point there) and talks over loopback only; in
# a private network namespace when the system lets an unprivileged user make one.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../.." && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"

source "$root/tests/support/e2e_tree.sh"
e2e_enter_tree mixer-e2e "$@"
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
