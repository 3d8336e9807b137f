#!/usr/bin/env bash
# Runs scripts/run from a stand-in tree: its install, configure and build steps do nothing, and the program it
# starts is a small script that reports "Running." and then ends as each case asks. Checks the answer of each
# case. Usage: RunScriptTest.sh <path of scripts/run>
set -uo pipefail

script=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/run-script-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/stand_in_tree.sh"
make_stand_in_tree "$work"
root=$work/root
bin=$work/bin
cp "$script" "$root/scripts/run"

# The program: "stops" waits for SIGTERM and then exits with $FAKE_STATUS; "ends" exits with it right after
# "Running."; "silent" ends without saying "Running."; "saves" takes half a second after SIGTERM, as the program
# does saving its settings, then leaves a mark and exits with $FAKE_STATUS.
cat > "$root/build/default/bin/OXcontrolpanel" <<'STUB'
#!/usr/bin/env bash
echo $$ > "$FAKE_PID_FILE"
case "$FAKE_MODE" in
    silent) exit 3 ;;
    ends) echo "Running."; exit "$FAKE_STATUS" ;;
    stops)
        trap 'exit "$FAKE_STATUS"' TERM
        echo "Running."
        while :; do sleep 0.05; done ;;
    saves)
        trap 'sleep 0.5; touch "$FAKE_PID_FILE.saved"; exit "$FAKE_STATUS"' TERM
        echo "Running."
        while :; do sleep 0.05; done ;;
esac
STUB

# A COMMAND that returns once the program has ended (a zombie its runner has not reaped, or gone); with --term it
# first sends the SIGTERM itself, as a measuring client that times the stop does. It leaves a mark as it starts.
cat > "$bin/await-end" <<'STUB'
#!/usr/bin/env bash
touch "$FAKE_PID_FILE.with"
pid=$(cat "$FAKE_PID_FILE")
[ "${1:-}" = --term ] && kill -TERM "$pid"
for _ in $(seq 200); do
    state=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f1)
    case "$state" in ''|Z|X) exit 0 ;; esac
    sleep 0.05
done
echo "await-end: the program did not end within 10 s" >&2
exit 9
STUB
printf '#!/usr/bin/env bash\nexit "$1"\n' > "$bin/answer"
chmod +x "$root/scripts"/* "$root/build/default/bin/OXcontrolpanel" "$bin"/*

failures=0
# name | program's mode | its exit status | scripts/run's arguments | expected answer
while IFS='|' read -r name mode status arguments expected; do
    read -r -a args <<< "$arguments"
    FAKE_MODE=$mode FAKE_STATUS=$status FAKE_PID_FILE=$work/pid PATH="$bin:$PATH" \
        timeout 60 "$root/scripts/run" "${args[@]}" > "$work/out" 2> "$work/err"
    answer=$?
    if [ "$answer" -ne "$expected" ]; then
        echo "FAILED: $name: answered $answer, expected $expected" >&2
        sed 's/^/    /' "$work/err" >&2
        failures=$((failures + 1))
    fi
done <<'CASES'
stopped cleanly by the SIGTERM|stops|0|--with true|0
COMMAND's status is the answer|stops|0|--with answer 3|3
the program's failure on the stop|stops|5|--with true|1
the program ended before the stop|ends|0|--with await-end|0
the program failed before the stop|ends|4|--with await-end|1
COMMAND stopped the program itself|stops|0|--with await-end --term|0
the program never said Running.|silent|0|--with true|1
without --with, the program's exit code|ends|7||7
CASES

# Stopped by SIGTERM while COMMAND runs, scripts/run ends after its program, not before: what the program saves as
# it stops is there, and no program is left.
rm -f "$work/pid" "$work/pid.with" "$work/pid.saved"
FAKE_MODE=saves FAKE_STATUS=0 FAKE_PID_FILE=$work/pid PATH="$bin:$PATH" \
    timeout 60 "$root/scripts/run" --with await-end > "$work/out" 2> "$work/err" &
runner=$!
for _ in $(seq 200); do
    [ -e "$work/pid.with" ] && break
    sleep 0.05
done
if [ ! -e "$work/pid.with" ]; then
    echo "FAILED: stopped by SIGTERM: COMMAND did not start within 10 s" >&2
    failures=$((failures + 1))
else
    kill -TERM "$runner"
    wait "$runner"
    program=$(cat "$work/pid")
    if [ ! -e "$work/pid.saved" ] || kill -0 "$program" 2>/dev/null; then
        echo "FAILED: stopped by SIGTERM: scripts/run ended before its program" >&2
        failures=$((failures + 1))
    fi
fi
wait

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "scripts/run: every stand-in case passed"
