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

# A later start that changes nothing syncs none of the store's files (where strace may trace). The program runs
# under strace itself, with what scripts/run gives it: strace follows every child of what it starts.
if command -v strace >/dev/null && strace -f -o /dev/null true 2>/dev/null; then
    build="$root/build/${VELTARON_RUN_PRESET:-default}"     # the build this test belongs to, as scripts/run takes it
    export VELTARON_DEVICE_FOLDER="${VELTARON_DEVICE_FOLDER:-$build/Devices}"
    export VELTARON_REMOTE_ADDRESS="${VELTARON_REMOTE_ADDRESS:-127.0.0.1}"
    export VELTARON_ANNOUNCE_ADDRESS="${VELTARON_ANNOUNCE_ADDRESS:-127.0.0.1}"
    # The sanitizer build's leak checker cannot run under a tracer (the last setting wins); the other starts of this
    # test still check.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -f -y -e trace=fsync,fdatasync -o "$tree/syncs" "$build/bin/OXcontrolpanel" \
        >"$tree/later.log" 2>&1 &
    tracer=$!
    for _ in $(seq 300); do
        grep -q '^Running\.' "$tree/later.log" && break
        sleep 0.1
    done
    grep -q '^Running\.' "$tree/later.log" || { echo "datastore e2e: FAIL: no later start" >&2; exit 1; }
    kill -TERM "$(pgrep -P "$tracer")"
    wait "$tracer" || { echo "datastore e2e: FAIL: the later start ended badly" >&2; cat "$tree/later.log" >&2; exit 1; }
    if grep -F "DataStore a5.db" "$tree/syncs"; then
        echo "datastore e2e: FAIL: a start that changed nothing synced the store" >&2
        exit 1
    fi
    echo "datastore e2e: a later start synced none of the store's files"
fi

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
