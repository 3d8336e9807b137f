#!/usr/bin/env bash
# The data store end to end: the program (run by scripts/run) makes its store at start-up; a file in the store's
# place that is not a database is reported once and kept beside under a new name, byte for byte, and a fresh store
# is made; another program holding the store's lock (BEGIN IMMEDIATE, BEGIN EXCLUSIVE) holds up nothing, is
# reported once as in use, and the store is written once the lock is gone. Everything lives in a temporary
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

# A text file in its place: start-up goes on, one line names it, it is kept beside, and a fresh store is made.
rm -f "$VELTARON_E2E_STORE"
python3 "$here/datastore_check.py" damage
"$root/scripts/run" --with python3 "$here/datastore_check.py" kept 2> >(tee "$VELTARON_E2E_STDERR" >&2)
python3 "$here/datastore_check.py" untouched

# Another program's lock on a store still to be made: the program runs, says once that the store is in use, and
# writes it when the lock is gone (the check ends the other program's transaction through its FIFO).
for begin in "BEGIN IMMEDIATE" "BEGIN EXCLUSIVE"; do
    rm -f "$VELTARON_E2E_STORE" "$VELTARON_E2E_STORE".damaged* "$tree/locked" "$tree/release"
    mkfifo "$tree/release"
    export VELTARON_E2E_LOCKED="$tree/locked" VELTARON_E2E_RELEASE="$tree/release"
    sqlite3 "$VELTARON_E2E_STORE" "$begin" "SELECT count (*) FROM sqlite_master" \
        ".shell touch '$tree/locked' && read line < '$tree/release'" >/dev/null &
    locker=$!
    python3 "$here/datastore_check.py" lock-taken
    "$root/scripts/run" --with python3 "$here/datastore_check.py" in-use 2> >(tee "$VELTARON_E2E_STDERR" >&2)
    wait "$locker"
done
