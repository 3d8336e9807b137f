#!/usr/bin/env bash
# The system calls of a preset scan per package, as strace counts them: the scan test writes N packages with the
# preset file's own writer and scans them into a new store in a child process, then N more and scans all 2N
# into another; strace follows both children, and the difference between the two scans, divided by N, is what
# one package costs (the store, its transactions and the listing cost the same in both).
#
#   tests/framework/presets/packages/scan_syscalls.sh [N] [build folder]     (N defaults to 1000)
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../.." && pwd)"
n="${1:-1000}"
build="${2:-$root/build/default}"
command -v strace >/dev/null || { echo "strace is not installed" >&2; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/scan-syscalls.XXXXXX")"
trap 'rm -rf "$work"' EXIT

TYX_SCAN_PACKAGES="$n" strace -f -ff -o "$work/trace" \
    "$build/bin/presets_tests" --gtest_filter='PresetPackageScanTest.*' >"$work/log" 2>&1 || true
# The test's own process made the packages; the two others are the scans, the smaller one first.
parent="$(grep -l '^execve(' "$work"/trace.* | head -1)"
mapfile -t scans < <(ls "$work"/trace.* | grep -vx "$parent" | sort -t. -k2 -n)
[ "${#scans[@]}" -eq 2 ] || { echo "expected two scans, found ${#scans[@]}" >&2; cat "$work/log" >&2; exit 1; }

count () { sed -n 's/^\([a-z0-9_]*\)(.*/\1/p' "$1" | sort | uniq -c | awk '{print $2, $1}'; }
zone () { grep -c 'stat.*"/etc/localtime"\|stat.*zoneinfo' "$1" || true; }
join -a1 -a2 -e0 -o0,1.2,2.2 <(count "${scans[0]}" | sort) <(count "${scans[1]}" | sort) |
    awk -v n="$n" '{ d = ($3 - $2) / n; if (d >= 0.005 || d <= -0.005) printf "%-12s %6.2f\n", $1, d }'
echo "time zone file looked at: $(awk -v a="$(zone "${scans[0]}")" -v b="$(zone "${scans[1]}")" -v n="$n" 'BEGIN { printf "%.2f", (b - a) / n }') per package"
