#!/usr/bin/env bash
# cmake/TyxListTestSuites.cmake against a stand-in executable: every suite lands in exactly one test, in listing
# order, a group ends at its case or suite limit, typed and parameterised suites keep their full names, and a
# failing or empty listing is an error that leaves no old list behind.
# Usage: ListTestSuitesTest.sh <path of TyxListTestSuites.cmake>
set -uo pipefail

script=$1
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d "${TMPDIR:-/tmp}/list-test-suites.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail () { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

list () {   # list LISTING [cmake -D arguments...]: writes $work/out, answers cmake's status
    local listing=$1; shift
    FAKE_LISTING=$listing cmake -D EXECUTABLE="$here/fake_tests.sh" -D OUTPUT="$work/out" \
        -D WORKING_DIRECTORY="$work" -D TIMEOUT=60 "$@" -P "$script" > "$work/log" 2>&1
}

cat > "$work/listing" <<'LISTING'
Running main() from gtest_main.cc
Alpha.
  One
  Two
Beta.
  One
Typed/0.  # TypeParam = int
  Works
Typed/1.  # TypeParam = long
  Works
All/Params.
  Case/0  # GetParam() = 1
  Case/1  # GetParam() = 2
  Case/2  # GetParam() = 3
  Case/3  # GetParam() = 4
Gamma.
  Only
LISTING

# limits (cases suites) | the tests, each "name filter", in order
while IFS='|' read -r limits expected; do
    read -r cases suites <<< "$limits"
    if ! list "$work/listing" -D GROUP_CASES="$cases" -D GROUP_SUITES="$suites"; then
        fail "limits $limits: cmake failed: $(cat "$work/log")"
        continue
    fi
    got=$(sed -n 's/^add_test (\[==\[\(.*\)\]==\] \[==\[.*\]==\] \[==\[--gtest_filter=\(.*\)\]==\])$/\1 \2/p' "$work/out" |
          tr '\n' ';')
    [ "$got" = "$expected" ] || fail "limits $limits: got '$got', expected '$expected'"
done <<'CASES'
3 2|Alpha+Beta Alpha.*:Beta.*;Typed/0+Typed/1 Typed/0.*:Typed/1.*;All/Params All/Params.*;Gamma Gamma.*;
1 6|Alpha Alpha.*;Beta Beta.*;Typed/0 Typed/0.*;Typed/1 Typed/1.*;All/Params All/Params.*;Gamma Gamma.*;
100 100|Alpha+Beta+Typed/0+Typed/1+All/Params+Gamma Alpha.*:Beta.*:Typed/0.*:Typed/1.*:All/Params.*:Gamma.*;
CASES

# An executable that cannot list, or lists nothing: an error, and no list of an earlier build stays.
printf 'Running main() from gtest_main.cc\n' > "$work/empty"
for bad in fails empty; do
    echo "stale" > "$work/out"
    if [ "$bad" = fails ]; then
        FAKE_FAIL=1 list "$work/listing"
    else
        list "$work/empty"
    fi
    status=$?
    [ "$status" -ne 0 ] || fail "$bad: cmake succeeded"
    [ ! -e "$work/out" ] || fail "$bad: the old list stayed"
done

[ "$failures" -eq 0 ] && echo "ListTestSuitesTest: all cases passed"
exit $((failures > 0))
