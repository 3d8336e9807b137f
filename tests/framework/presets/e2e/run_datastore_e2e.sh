#!/usr/bin/env bash
# The data store end to end: the program (run by scripts/run) makes its store at start-up, and a file in the
# store's place that is not a database is reported once and left byte for byte. Everything lives in a temporary
# tree (HOME and XDG_* point there); in a private network namespace when the system lets an unprivileged user
# make one.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../.." && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"

source "$root/tests/support/e2e_tree.sh"
e2e_enter_tree datastore-e2e "$@"
export VELTARON_E2E_STORE="$XDG_CONFIG_HOME/Veltaron/OXcontrolpanel/DataStore a5.db"
export VELTARON_E2E_STDERR="$tree/stderr"

# A first start makes the store.
"$root/scripts/run" --with python3 "$here/datastore_check.py" made 2> >(tee "$VELTARON_E2E_STDERR" >&2)

# A text file in its place: start-up goes on, one line names it, and it stays as it was.
rm -f "$VELTARON_E2E_STORE"
python3 "$here/datastore_check.py" damage
"$root/scripts/run" --with python3 "$here/datastore_check.py" refused 2> >(tee "$VELTARON_E2E_STDERR" >&2)
python3 "$here/datastore_check.py" untouched
