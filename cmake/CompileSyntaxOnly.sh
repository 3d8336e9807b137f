#!/bin/sh
# Compiler launcher of the objects that only the compiler's checks need: the compile command runs with
# -fsyntax-only (parsed and analysed, no code made), then the object file it names is left empty, so the build
# takes the check as done until a source or a header it read changes.
set -e
out=
previous=
for argument in "$@"; do
    [ "$previous" = "-o" ] && out=$argument
    previous=$argument
done
"$@" -fsyntax-only
[ -z "$out" ] || : > "$out"
