#!/usr/bin/env bash
# One program per set of user folders, end to end, with the build's program and the simulated OX 2:
#   1. a second start on the same folders warns, ends with exit code 1 and changes nothing there: every file,
#      byte for byte and modification time (the store's "-unclosed" mark and old temporaries beside the settings
#      files among them, which a start would otherwise clear);
#   2. a start on other folders (another XDG_CONFIG_HOME) runs beside it;
#   3. a start while the first quits (its syncs slowed down by strace where strace may trace) waits for its end
#      and then runs: the first's save is whole and said before the second says "Running.".
# Both programs of 3 write to one output file, so its lines are in the order they were written. Every wait is for
# a condition, with a deadline. Everything lives in a temporary tree (HOME and XDG_* point there), in a private
# network namespace when the system lets an unprivileged user make one.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../.." && pwd)"

source "$root/tests/support/e2e_tree.sh"
e2e_enter_tree instance-e2e "$@"

# scripts/run builds the program and the simulator; its short run, in folders of its own, only does that.
XDG_CONFIG_HOME="$tree/build-run" "$root/scripts/run" -- -quit >/dev/null
preset="${VELTARON_RUN_PRESET:-default}"
program="$root/build/$preset/bin/OXcontrolpanel"
export VELTARON_DEVICE_FOLDER="${VELTARON_DEVICE_FOLDER:-$root/build/$preset/Devices}"
export VELTARON_REMOTE_ADDRESS=127.0.0.1 VELTARON_ANNOUNCE_ADDRESS=127.0.0.1 VELTARON_REMOTE_PORT=0

fail () { echo "instance e2e: FAIL: $*" >&2; exit 1; }
# Whatever this test started is ended before its tree goes, also when it fails half-way.
started_here=()
end_what_started ()
{
    local pid
    for pid in "${started_here[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$tree"
}
trap end_what_started EXIT
# Once reaped, a process id may name another process: it is no longer this test's to end.
forget ()
{
    local pid kept=()
    for pid in "${started_here[@]}"; do [[ " $* " == *" $pid "* ]] || kept+=("$pid"); done
    started_here=("${kept[@]}")
}

# wait_until SECONDS COMMAND...: true once COMMAND succeeds, false when the time is up.
wait_until ()
{
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}
lines_in () { [[ "$(grep -c "$2" "$1" 2>/dev/null)" -ge "$3" ]]; }
ended () { ! kill -0 "$1" 2>/dev/null; }
# wait_for_end PID: sets code to the exit code of a program started in the background once it ended, or kills it
# when the time is up (code 124).
wait_for_end ()
{
    code=0
    if ! wait_until 60 ended "$1"; then
        kill -KILL "$1"
        wait "$1" || true
        forget "$1"
        code=124
        return
    fi
    wait "$1" || code=$?
    forget "$1"
}
# Every item of the user folders with its kind, size and modification time, and every file's digest.
snapshot ()
{
    (cd "$XDG_CONFIG_HOME" && find . -printf '%p %y %s %T@\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum)
}
apps="$XDG_CONFIG_HOME/Veltaron/OXcontrolpanel"
preferences="$apps/Orvantix YVM.xml"

# 1. A second start beside a running first.
"$program" >"$tree/first.out" 2>"$tree/first.err" &
first=$!
started_here+=("$first")
wait_until 60 lines_in "$tree/first.out" '^Device connected: ' 1 || fail "the first start did not run: $(cat "$tree/first.err")"
compgen -G "$apps/DataStore a5.db-unclosed*" >/dev/null || fail "the running first holds no store mark to keep"
# What a run killed during its save leaves beside each settings file. Written after the first's start, the first
# leaves them alone; a later start would clear them as left by an earlier run.
mkdir -p "$XDG_CONFIG_HOME/Veltaron/Orvantix YVM"
for left in "$apps/.Orvantix YVM.xml.0123456789abcdef.tmp" "$apps/.Orvantix YVM.settings.0123456789abcdef.tmp" \
            "$XDG_CONFIG_HOME/Veltaron/Orvantix YVM/.OX 2.xml.0123456789abcdef.tmp"; do
    echo "cut short" >"$left"
done
before="$(snapshot)"
"$program" >"$tree/second.out" 2>"$tree/second.err" &
started_here+=($!)
wait_for_end $!
[[ "$code" == 1 ]] || fail "a second start on the same folders ended with $code: $(cat "$tree/second.out" "$tree/second.err")"
grep -q 'An instance of Orvantix YVM is already running!' "$tree/second.err" || fail "no warning: $(cat "$tree/second.err")"
! grep -q 'Running\.' "$tree/second.out" || fail "the second start ran"
[[ "$(snapshot)" == "$before" ]] || fail "the second start changed the folders: $(diff <(echo "$before") <(snapshot))"
echo "instance e2e: a second start on the same folders warned and changed nothing"

# 2. A start on other folders runs beside it.
XDG_CONFIG_HOME="$tree/other" "$program" >"$tree/other.out" 2>"$tree/other.err" &
other=$!
started_here+=("$other")
wait_until 60 lines_in "$tree/other.out" '^Running\.' 1 || fail "a start on other folders did not run: $(cat "$tree/other.err")"
kill -TERM "$other"
wait_for_end "$other"
[[ "$code" == 0 ]] || fail "the start on other folders ended with $code"
grep -qF "Stopped; preferences saved to $tree/other/Veltaron/OXcontrolpanel/Orvantix YVM.xml." "$tree/other.out" \
    || fail "the start on other folders did not save its own: $(cat "$tree/other.out")"
kill -TERM "$first"
wait_for_end "$first"
[[ "$code" == 0 ]] && grep -q '^Stopped; preferences saved to ' "$tree/first.out" || fail "the first ended with $code"
echo "instance e2e: a start on other folders ran beside it"

# 3. A start while the first quits: in fresh folders, the first's syncs slowed down so that its quit takes a while.
rm -rf "$XDG_CONFIG_HOME" && mkdir -p "$XDG_CONFIG_HOME"
slow=()
tracer=(strace --seccomp-bpf -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=200000)
if command -v strace >/dev/null && "${tracer[@]}" true 2>/dev/null; then
    # LeakSanitizer (the sanitizer build) cannot work under ptrace.
    slow=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "${tracer[@]}")
else
    echo "instance e2e: strace cannot trace here; the first quits at its own pace"
fi
"${slow[@]}" "$program" >>"$tree/both.out" 2>"$tree/quitting.err" &
started=$!
started_here+=("$started")
wait_until 60 lines_in "$tree/both.out" '^Device connected: ' 1 || fail "the first start did not run: $(cat "$tree/quitting.err")"
quitting="$started"
((${#slow[@]} == 0)) || quitting="$(pgrep -P "$started")"
started_here+=("$quitting")   # a killed tracer leaves the program running
kill -TERM "$quitting"
# Its quit is under way once it no longer holds the lock that says it runs on.
wait_until 60 flock --shared --nonblock "$apps/Running.lock" true || fail "the first did not begin to quit"
"$program" >>"$tree/both.out" 2>"$tree/waiting.err" &
waiting=$!
started_here+=("$waiting")
wait_for_end "$started"
forget "$quitting"   # the tracer ends after its program
[[ "$code" == 0 ]] || fail "the quitting first ended with $code: $(cat "$tree/quitting.err")"
python3 -c 'import sys, xml.dom.minidom; sys.exit (xml.dom.minidom.parse (sys.argv[1]).getElementsByTagName ("P_APPLICATIONPREFS").length != 1)' \
    "$preferences" || fail "the first's preferences are not whole"
wait_until 60 lines_in "$tree/both.out" '^Running\.' 2 || fail "the waiting start did not run: $(cat "$tree/waiting.err")"
kill -TERM "$waiting"
wait_for_end "$waiting"
[[ "$code" == 0 ]] || fail "the waiting start ended with $code: $(cat "$tree/waiting.err")"
# In the one output: the first's start, its save, then the second's start and save.
# In the one output, R for "Running.", S for a saved stop: the first's start and save, then the second's.
order="$(awk '/^Running\./ { printf "R" } /^Stopped; preferences saved to / { printf "S" } /^Stopped[;.]/ && !/saved to/ { printf "X" }' "$tree/both.out")"
[[ "$order" == RSRS ]] || fail "the second did not wait for the first's save ($order): $(cat "$tree/both.out")"
! grep -q 'could not be written' "$tree/quitting.err" "$tree/waiting.err" || fail "a save failed"
echo "instance e2e: a start while the first quit waited for it; both saved"
