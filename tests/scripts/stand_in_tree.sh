# Sourced by the tests of the scripts: make_stand_in_tree WORK makes WORK/root, a tree whose install, configure and
# build steps do nothing (scripts/install-deps, scripts/configure, and a cmake in WORK/bin, which the caller puts
# first on PATH), with its program's folder build/default/bin; the caller copies the scripts it tests into it.
make_stand_in_tree () {
    local work=$1
    mkdir -p "$work/root/scripts" "$work/root/build/default/bin" "$work/bin"
    printf '#!/usr/bin/env bash\nexit 0\n' > "$work/root/scripts/install-deps"
    printf '#!/usr/bin/env bash\nexit 0\n' > "$work/root/scripts/configure"
    printf '#!/usr/bin/env bash\nexit 0\n' > "$work/bin/cmake"
    chmod +x "$work/root/scripts/install-deps" "$work/root/scripts/configure" "$work/bin/cmake"
}
