#!/usr/bin/env bash
# Runs scripts/install-deps against stand-in dpkg-query, apt-get and sudo on PATH: no package is installed and
# nothing goes to the network. Usage: InstallDepsTest.sh <path of install-deps>
set -uo pipefail

script=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/install-deps-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
bin=$work/bin
mkdir -p "$bin"

# dpkg-query: knows the packages not named in $UNKNOWN, calls those in $MISSING "not-installed", and, like the
# real one, answers 1 when it met an unknown package.
cat > "$bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
status=0
for arg in "$@"; do
    case "$arg" in -*) continue ;; esac
    if [[ " $UNKNOWN " == *" $arg "* ]]; then
        echo "dpkg-query: no packages found matching $arg" >&2
        status=1
    elif [[ " $MISSING " == *" $arg "* ]]; then
        echo "not-installed $arg"
    else
        echo "installed $arg"
    fi
done
exit $status
STUB
# apt-get: records each call; fails the step named in $APT_FAIL with apt's kind of message.
cat > "$bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >> "$APT_LOG"
for arg in "$@"; do
    if [ "$arg" = "${APT_FAIL:-}" ]; then
        echo "E: Unable to locate package stand-in-failure" >&2
        exit 100
    fi
done
exit 0
STUB
printf '#!/usr/bin/env bash\nexec "$@"\n' > "$bin/sudo"
chmod +x "$bin"/*

failures=0
check ()   # name, condition text, result of the condition
{
    if [ "$3" -ne 0 ]; then
        echo "FAILED: $1: $2" >&2
        failures=$((failures + 1))
    fi
}

run ()     # name, MISSING, UNKNOWN, APT_FAIL
{
    : > "$work/apt.log"
    MISSING=$2 UNKNOWN=$3 APT_FAIL=$4 APT_LOG=$work/apt.log DPKG_QUERY=$bin/dpkg-query APT_GET=$bin/apt-get \
        PATH="$bin:$PATH" "$script" > "$work/out" 2> "$work/err"
    status=$?
}

run "nothing missing" "" "" ""
check "nothing missing" "exit 0" $(( status != 0 ))
check "nothing missing" "apt-get not called" "$( [ -s "$work/apt.log" ]; echo $(( $? == 0 )) )"
check "nothing missing" "quiet" "$( [ -s "$work/err" ] || [ -s "$work/out" ]; echo $(( $? == 0 )) )"

# Unknown packages make the real dpkg-query fail: they must count as missing, not end the script.
run "missing and unknown" "ccache" "unrtf libzip-dev" ""
check "missing and unknown" "exit 0" $(( status != 0 ))
check "missing and unknown" "one update" "$( [ "$(grep -c '^update' "$work/apt.log")" -eq 1 ]; echo $? )"
check "missing and unknown" "installs exactly the missing ones" \
    "$(grep -qx 'install -y -qq --no-install-recommends ccache libzip-dev unrtf' "$work/apt.log"; echo $?)"
check "missing and unknown" "says what it installs" "$(grep -q 'installing ccache libzip-dev unrtf' "$work/err"; echo $?)"

run "install fails" "zip" "" "install"
check "install fails" "non-zero exit" $(( status == 0 ))
check "install fails" "names the packages" "$(grep -q "'apt-get install' failed for zip" "$work/err"; echo $?)"
check "install fails" "shows apt's error" "$(grep -q 'E: Unable to locate package' "$work/err"; echo $?)"

run "update fails" "zip" "" "update"
check "update fails" "non-zero exit" $(( status == 0 ))
check "update fails" "names the step and packages" "$(grep -q "'apt-get update' failed; could not install zip" "$work/err"; echo $?)"
check "update fails" "no install tried" "$(grep -q '^install' "$work/apt.log"; echo $(( $? == 0 )))"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "install-deps: every stand-in case passed"
