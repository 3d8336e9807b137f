#!/usr/bin/env bash
# Runs scripts/bench-echo from a stand-in tree: the real scripts/run, echo servers and client, stand-in install,
# configure and build steps that do nothing, and bench_echo_program.py in the program's place (it meters, and
# echoes only a set that moves the fader, as the program does). Checks that a run ends, with its table or with a
# message when a server does not answer; that the servers and the client are pinned to the CPUs this test may run
# on; and that a run interrupted by SIGINT, SIGTERM or SIGHUP ends at once and leaves no process and no folder.
# Usage: BenchEchoTest.sh <source tree>
set -uo pipefail

source_tree=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/bench-echo-test.XXXXXX")
# A failed case may leave processes of the tree behind (alive, below): they do not outlive the test.
trap 'alive | while read -r pid _; do kill -KILL "$pid" 2>/dev/null; done; rm -rf "$work"' EXIT
source "$(dirname "$0")/stand_in_tree.sh"
make_stand_in_tree "$work"
root=$work/root
bin=$work/bin
mkdir -p "$root/bench/program" "$work/tmp"
cp "$source_tree/scripts/bench-echo" "$source_tree/scripts/run" "$root/scripts/"
cp "$source_tree"/bench/program/{plain_echo.c,handoff_echo.c,echo_frames.h,remote_echo.py,runner_child.py} \
    "$root/bench/program/"
# The interpreter itself in the first line: the process is then named after the file, as the client looks for it.
{ echo "#!$(python3 -c 'import sys; print(sys.executable)')"; cat "$(dirname "$0")/bench_echo_program.py"; } \
    > "$root/build/default/bin/OXcontrolpanel"
chmod +x "$root/scripts"/* "$root/build/default/bin/OXcontrolpanel" "$bin"/*

# The CPUs this test may run on, in order.
allowed=()
IFS=, read -r -a ranges < <(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
for range in "${ranges[@]}"; do
    mapfile -t -O "${#allowed[@]}" allowed < <(seq "${range%-*}" "${range#*-}")
done

failures=0
fail () { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# The processes of this tree still alive (zombies are not: they hold no file and run no code), as "pid command".
alive () {
    ps -e -ww -o pid=,stat=,args= | TREE="$work/" awk 'index ($0, ENVIRON["TREE"]) && $2 !~ /^Z/ { $2 = ""; print }'
}

# A run's checks once it ended: no process of the tree and no folder of the run left.
check_left () {
    local name=$1
    local left
    left=$(alive)
    [ -z "$left" ] || fail "$name: still running: $left"
    left=$(find "$work/tmp" -mindepth 1 -maxdepth 1)
    [ -z "$left" ] || fail "$name: left behind: $left"
}

# Runs that end. SETS of 6 is a block of one set per server, four times: the program's second block begins with
# the set the first ended with, which moves no fader and is not echoed (nor is any set in mode "mute"), while the
# meters go on. name | STAND_IN_MODE | SETS | expected answer | expected in its output
while IFS='|' read -r name mode sets expected pattern; do
    STAND_IN_MODE=$mode STAND_IN_MARKS=$work/marks TMPDIR=$work/tmp PATH="$bin:$PATH" \
        timeout 30 "$root/scripts/bench-echo" "$sets" > "$work/out" 2>&1
    answer=$?
    if [ "$answer" -ne "$expected" ] || ! grep -q -E "$pattern" "$work/out"; then
        fail "$name: answered $answer, expected $expected and \"$pattern\""
        sed 's/^/    /' "$work/out" >&2
    fi
    check_left "$name"
done <<'CASES'
blocks of odd length end with the table|echo|6|0|^the program +[0-9.]+ +[0-9.]+ +[0-9.]+$
a program that does not echo fails the run|mute|4|1|remote_echo: no echo of 0.75 within 5 s
CASES

# Interrupted runs, on one, two and three of the allowed CPUs (a count beyond them is left out): the servers take
# the second of three, the first of two or one; the client the third, second or the same one.
set -m      # the run's own process group, where SIGINT is not ignored as it is for a background command
while IFS='|' read -r signal count server client; do
    name="SIG$signal on $count CPUs"
    if ((count > ${#allowed[@]})); then
        echo "$name: skipped, ${#allowed[@]} CPUs allowed"
        continue
    fi
    cpus=$(IFS=,; echo "${allowed[*]:0:count}")
    rm -f "$work/marks.hello"
    STAND_IN_MODE=echo STAND_IN_MARKS=$work/marks TMPDIR=$work/tmp PATH="$bin:$PATH" \
        taskset -c "$cpus" "$root/scripts/bench-echo" 100000000 > "$work/out" 2>&1 &
    run=$!
    for _ in $(seq 200); do
        [ -e "$work/marks.hello" ] && break
        sleep 0.05
    done
    if [ ! -e "$work/marks.hello" ]; then
        fail "$name: the client did not say hello within 10 s"
        sed 's/^/    /' "$work/out" >&2
    else
        while read -r pid command; do
            case "$command" in
                *"/scripts/bench-echo "*) continue ;;
                *"/scripts/run "*|*"/plain_echo "*|*"/handoff_echo "*|*/OXcontrolpanel*) want=${allowed[server]} ;;
                *remote_echo.py*) want=${allowed[client]} ;;
                *) continue ;;
            esac
            got=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' "/proc/$pid/status")
            [ "$got" = "$want" ] || fail "$name: ${command%% *} on CPUs $got, expected $want"
        done < <(alive)
    fi
    kill "-$signal" "$run"
    for _ in $(seq 300); do
        kill -0 "$run" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$run" 2>/dev/null; then
        fail "$name: still running 15 s after the signal"
        kill -KILL -- "-$run" 2>/dev/null
    fi
    wait "$run" 2>/dev/null
    check_left "$name"
done <<'CASES'
INT|2|0|1
TERM|1|0|0
HUP|3|1|2
CASES
set +m

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "scripts/bench-echo: every stand-in case passed"
